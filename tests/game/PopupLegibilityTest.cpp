// The hidden-object popups' text is legible in every language: every pixel the glyphs cover
// stands out from what is behind it by at least 4.5 : 1, the relative-luminance contrast of
// the web accessibility guidelines, so no line sits on a highlight or a light ornament.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "hidden/P1_Hidden_Obj.h"
#include "shell/GameState.h"

using engine::Image;
using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr double kLeastContrast = 4.5;

double channel(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const uint8_t* p) {
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rect worldBox(const Node* node) {
    const Rect b = node->boundingBox();
    const Vec2 lo = node->parent()->convertToWorldSpace(b.origin);
    const Vec2 hi =
        node->parent()->convertToWorldSpace(b.origin + Vec2(b.size.width, b.size.height));
    return Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                std::abs(hi.y - lo.y));
}

struct Reading {
    int glyphPixels = 0, poor = 0;
    double worst = 21;
};

// Passing bursts of stars and the room's twinkles.
void collectBursts(Node* node, std::vector<Node*>& out) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    const bool twinkle = sprite && sprite->texture() && sprite->texture()->name() == "star1.png";
    if ((dynamic_cast<engine::ParticleSystem*>(node) || twinkle) && node->isVisible())
        out.push_back(node);
    for (Node* child : node->children()) collectBursts(child, out);
}

// The label's glyphs are where the frame changes when it is hidden; each pixel they cover by
// half or more must contrast with the pixel behind it. Both frames are drawn without time
// passing, so they differ only by the text; bursts and twinkles that pass over the card are
// left out, since they are not what the text is printed on.
Reading read(GameHarness& game, engine::Label* label) {
    engine::Director& director = engine::Director::instance();
    std::vector<Node*> bursts;
    collectBursts(game.scene(), bursts);
    for (Node* b : bursts) b->setVisible(false);
    director.tick(0);
    const Image with = director.captureFrame();
    label->setVisible(false);
    director.tick(0);
    const Image without = director.captureFrame();
    label->setVisible(true);
    for (Node* b : bursts) b->setVisible(true);

    const engine::Color3B c = label->color();
    const uint8_t text[3] = {c.r, c.g, c.b};
    const double textLuminance = luminance(text);
    const Rect box = worldBox(label);
    Reading r;
    for (int y = std::max(0, int(box.minY())); y < std::min(768, int(box.maxY())); ++y)
        for (int x = std::max(0, int(box.minX())); x < std::min(1024, int(box.maxX())); ++x) {
            const size_t i = (size_t(767 - y) * 1024 + size_t(x)) * 4;
            const uint8_t* front = &with.pixels[i];
            const uint8_t* behind = &without.pixels[i];
            double coverage = 0;
            for (int k = 0; k < 3; ++k) {
                const int span = text[k] - behind[k];
                if (std::abs(span) >= 24)
                    coverage = std::max(coverage, double(front[k] - behind[k]) / span);
            }
            if (coverage < 0.5) continue;
            ++r.glyphPixels;
            const double ratio = contrast(textLuminance, luminance(behind));
            r.worst = std::min(r.worst, ratio);
            r.poor += ratio < kLeastContrast;
        }
    return r;
}

const char* const kLanguages[] = {"zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi", "en"};

class PopupText : public ::testing::TestWithParam<int> {
protected:
    P1_Hidden_Obj* start() {
        LanguageID = GetParam();
        game.runScene(P1_Hidden_Obj::scene());
        return game.layer<P1_Hidden_Obj>();
    }
    void check(const char* popup, engine::Label* label) {
        const Reading r = read(game, label);
        char line[200];
        std::snprintf(
            line, sizeof line, "  %s \"%s\" (%s): %d of %d glyph pixels under 4.5:1, worst %.2f",
            popup, label->string().c_str(), kLanguages[GetParam()], r.poor, r.glyphPixels, r.worst);
        EXPECT_GT(r.glyphPixels, 50) << line << ": no text found";
        if (r.poor > 0) offenders += std::string(line) + "\n";
    }
    void press(Node* item) { game.tap(game.worldCentre(item)); }

    GameHarness game;
    std::string offenders;
};

TEST_P(PopupText, StandsOutFromEveryPixelBehindIt) {
    P1_Hidden_Obj* level = start();
    game.advance(1.6);
    check("first popup", level->popupFindLabel);
    press(level->popupFindButton);
    game.advance(1.9);
    check("second popup, line 1", level->popupBudgetLine1);
    check("second popup, line 2", level->popupBudgetLine2);
    press(level->popupBudgetButton);
    game.advance(1);
    for (int i = 0; i < P1_Hidden_Obj::kObjectCount; ++i) {
        press(i == 3   ? level->object3Button
              : i == 4 ? level->object4Button
                       : static_cast<Node*>(level->objects[i]));
        game.advance(0.2);
    }
    game.advance(2.6);
    check("end popup", level->greatJobLabel);

    P1_Hidden_Obj* retry = start();
    game.advance(1.6);
    press(retry->popupFindButton);
    game.advance(1.9);
    press(retry->popupBudgetButton);
    game.advance(1);
    for (int i = 0; i < P1_Hidden_Obj::kClicks; ++i) {
        game.tap({300, 620});
        game.advance(0.2);
    }
    game.advance(1);
    check("end popup", retry->tryAgainLabel);
    EXPECT_TRUE(offenders.empty()) << "text that does not stand out:\n" << offenders;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, PopupText, ::testing::Range(0, 11),
                         [](const auto& info) { return std::string(kLanguages[info.param]); });

// The measure itself: white on a pale pink card would not pass, white on plum would.
TEST(PopupTextMeasure, UsesTheRelativeLuminanceOfTheGuidelines) {
    const uint8_t white[3] = {255, 255, 255}, palePink[3] = {255, 209, 227},
                  plum[3] = {107, 63, 147}, black[3] = {0, 0, 0};
    EXPECT_NEAR(contrast(luminance(white), luminance(black)), 21, 0.01);
    EXPECT_LT(contrast(luminance(white), luminance(palePink)), 1.5);
    EXPECT_GT(contrast(luminance(white), luminance(plum)), 4.5);
}

}  // namespace
