/*
 * Checks how a label turns text into glyphs: which font face each script gets, where the pen
 * stands for each character, and what size and colour come out. Most tests create a label and read
 * its glyph list, finding a character by its byte offset in the UTF-8 text. They compare positions
 * and glyph numbers with each other instead of fixed values, and allow sizes a few units of slack.
 * The font fallback test also counts log lines, and the last test draws into a render target and
 * looks at pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/label.h"
#include "engine/render_target.h"
#include "render_files_fixture.h"
#include "render_test_support.h"

namespace {

using engine::Label;
using engine::LabelGlyph;

class LabelTest : public RenderFilesTest {
protected:
    // Pen x of the glyph drawing the character at a byte offset (NaN when there is none).
    static float xAtCluster(const Label& label, uint32_t cluster) {
        auto it = std::find_if(label.glyphs().begin(), label.glyphs().end(),
                               [&](const LabelGlyph& g) { return g.cluster == cluster; });
        EXPECT_NE(it, label.glyphs().end()) << "no glyph for byte " << cluster;
        return it == label.glyphs().end() ? std::nanf("") : it->origin.x;
    }
};

TEST_F(LabelTest, LatinTextUsesTheMetricCompatibleFace) {
    Label* label = Label::create("Find these items!", "Arial", 40);
    // One glyph per character, counting the two spaces.
    EXPECT_EQ(label->glyphs().size(), 17u);
    EXPECT_EQ(label->glyphs().front().family, "Liberation Sans");
    for (size_t i = 1; i < label->glyphs().size(); ++i) {
        EXPECT_GT(label->glyphs()[i].origin.x, label->glyphs()[i - 1].origin.x);
    }
    EXPECT_GT(label->contentSize().width, 200);
    EXPECT_NEAR(label->contentSize().height, 46, 6);
    // Using another face in place of Arial is the normal case and must not be logged.
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(LabelTest, ArabicIsShapedAndRunsRightToLeft) {
    // The same letter alone and inside a word: joining picks other glyphs for it.
    Label* alone = Label::create("\u0628", "Arial", 40);
    Label* word = Label::create("\u0628\u0628\u0628", "Arial", 40);
    ASSERT_EQ(word->glyphs().size(), 3u);
    EXPECT_EQ(word->glyphs()[0].family, "Noto Sans Arabic");
    const uint32_t isolated = alone->glyphs().at(0).glyph;
    // Three equal letters in a row take the initial, medial and final forms, none of them the
    // isolated one.
    for (const LabelGlyph& g : word->glyphs()) EXPECT_NE(g.glyph, isolated);

    // First letter on the right, the last on the left (two bytes a letter).
    Label* sentence = Label::create("\u0627\u0628\u062d\u062b \u0639\u0646", "Arial", 40);
    const float first = xAtCluster(*sentence, 0);
    for (const LabelGlyph& g : sentence->glyphs()) EXPECT_LE(g.origin.x, first);
    // Bytes 0, 2, 4 and 6 start the first word's letters, 8 is the space, 9 and 11 the second
    // word. So this compares the last letters of the two words.
    EXPECT_LT(xAtCluster(*sentence, 11), xAtCluster(*sentence, 6));
}

TEST_F(LabelTest, NumbersInsideArabicStayLeftToRight) {
    // One byte each for 1, 5 and the space, so the first Arabic letter is at byte 3.
    Label* label = Label::create("15 \u0646\u0642\u0631\u0629", "Arial", 40);
    const float one = xAtCluster(*label, 0), five = xAtCluster(*label, 1);
    EXPECT_LT(one, five);
    // The number opens the right-to-left line, so it sits right of the word.
    EXPECT_GT(one, xAtCluster(*label, 3));
}

TEST_F(LabelTest, DevanagariIsShaped) {
    // KA + VIRAMA + SSA forms one conjunct; the I sign before KA is drawn left of it.
    Label* conjunct = Label::create("\u0915\u094d\u0937", "Arial", 40);
    EXPECT_LT(conjunct->glyphs().size(), 3u);
    EXPECT_EQ(conjunct->glyphs().at(0).family, "Noto Sans Devanagari");
    Label* reordered = Label::create("\u0915\u093f", "Arial", 40);
    ASSERT_EQ(reordered->glyphs().size(), 2u);
    Label* ka = Label::create("\u0915", "Arial", 40);
    // Glyphs are listed in drawing order, so the sign comes first although it follows KA in the
    // text.
    EXPECT_NE(reordered->glyphs()[0].glyph, ka->glyphs().at(0).glyph);
}

TEST_F(LabelTest, ChineseAndJapaneseUseTheirCjkFaces) {
    EXPECT_EQ(Label::create("\u627e\u5230", "Arial", 40)->glyphs().at(0).family,
              "Noto Sans CJK SC");
    // Its third character also ends the Chinese text above, yet it gets the Japanese face: the
    // kana around it decide, not the character alone.
    EXPECT_EQ(Label::create("\u3053\u308c\u5230", "Arial", 40)->glyphs().at(2).family,
              "Noto Sans CJK JP");
}

TEST_F(LabelTest, ChangesShapeTheTextAgain) {
    Label* label = Label::create("3", "Arial", 40);
    // A copy, so it still holds the first size after the label changes.
    const engine::Size small = label->contentSize();
    label->setString("15");
    EXPECT_EQ(label->glyphs().size(), 2u);
    EXPECT_GT(label->contentSize().width, small.width);
    label->setFontSize(80);
    EXPECT_NEAR(label->contentSize().height, 2 * small.height, 3);
    label->setString("");
    EXPECT_EQ(label->contentSize(), engine::Size());
    EXPECT_TRUE(label->glyphs().empty());
    label->setString("a\nb");
    // Twice for the doubled font size and twice for the two lines.
    EXPECT_NEAR(label->contentSize().height, 4 * small.height, 6);  // two lines at size 80
}

TEST_F(LabelTest, MissingOrBrokenFontsFallBackWithOneLine) {
    writeResource("broken.ttf", std::string(2000, 'x'));
    // An unknown family, a file that does not exist and a file that is no font. Each name occurs
    // in one round only, so a remembered choice cannot hide another's log line.
    for (const char* font : {"NoSuchFontFamily", "missing.ttf", "broken.ttf"}) {
        log_->clear();
        Label* label = Label::create("Great Job", font, 30);
        EXPECT_EQ(label->glyphs().size(), 9u) << font;
        EXPECT_GT(label->contentSize().width, 0) << font;
        EXPECT_EQ(linesWith(font), 1) << font;
        // The log is not cleared before this second label, so a repeated warning would raise the
        // count to 2.
        Label::create("again", font, 30);
        EXPECT_EQ(linesWith(font), 1) << font;  // the choice is remembered
    }
}

TEST_F(LabelTest, DrawsInItsColour) {
    Label* label = Label::create("I", "Arial", 40);
    label->setColor({237, 44, 188});
    // Puts the label's corner at the target's origin, so the letter lies inside the 64 x 64
    // pixels.
    label->setAnchorPoint(engine::Vec2(0, 0));
    engine::RefPtr<engine::RenderTarget> target(engine::RenderTarget::create(64, 64));
    target->begin();
    target->visit(label);
    target->end();
    int inked = 0, other = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const engine::Color4B c = render_test::pixelAt(*target->texture(), x, y);
            if (c == engine::Color4B{237, 44, 188, 255}) {
                ++inked;
            } else if (c.a != 0 && (c.r < c.g || c.b > c.r)) {
                ++other;  // edge pixels blend the same colour, never another
            }
        }
    }
    EXPECT_GT(inked, 40);
    EXPECT_EQ(other, 0);
}

}  // namespace
