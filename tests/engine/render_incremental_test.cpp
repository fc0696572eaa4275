// The director draws only what changed: after every tick its frame must equal the same
// scene drawn from scratch, and a tick that changes nothing draws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core_fixture.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/render_target.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "render_test_support.h"

namespace {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture;
using engine::Vec2;

// An odd size, so the frame's last tiles are cut short.
constexpr int kWidth = 333, kHeight = 250;

// Several of these change the target even where the source is clear: One with Zero overwrites it
// with nothing, and DstAlpha with Zero depends on the alpha already there. Skipping clear texels
// or hidden parts is therefore not right for each blend, which is what the random scenes probe.
constexpr BlendFunc kBlends[] = {
    BlendFunc::normal(),
    BlendFunc::additive(),
    {BlendFactor::One, BlendFactor::Zero},
    {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha},
    {BlendFactor::DstAlpha, BlendFactor::Zero},
    {BlendFactor::One, BlendFactor::OneMinusSrcAlpha},
};

// build() makes a scene, change() alters it, and expectWholeRedraw() compares the director's frame
// with a full redraw. The random choices come from the one generator rng, so adding or removing a
// draw shifts all the later ones of that seed.
class IncrementalFrameTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // TearDown sets 1024 x 768 again, so this odd size does not carry over to a later test.
        director().setDesignResolutionSize(engine::Size(kWidth, kHeight),
                                           engine::ResolutionPolicy::ExactFit);
    }
    void TearDown() override {
        CoreTest::TearDown();
        director().setDesignResolutionSize(engine::Size(1024, 768),
                                           engine::ResolutionPolicy::ExactFit);
        // Drained last, so autoreleased objects that the base TearDown let go of are freed within
        // this test.
        engine::AutoreleasePool::instance().drain();
    }

    uint8_t byte() { return uint8_t(rng() % 256); }
    // 10001 steps with both ends included: between(-3, 3) gives -3 for 0, 0 for 5000 and 3 for
    // 10000.
    float between(float lo, float hi) { return lo + (hi - lo) * float(rng() % 10001) / 10000.0f; }

    // Flat-art pictures: an opaque one, a disc with a soft edge on clear, a nearly clear
    // one with a few specks, and an atlas of four such parts.
    void makeTextures() {
        // Fills a texture row by row and appends it. The order of the calls below fixes the
        // indexes used elsewhere: 0 is the opaque picture and 3 the atlas. The memcpy needs
        // Color4B to be four bytes laid out as the texture stores them.
        auto picture = [&](int w, int h, auto&& texel) {
            RefPtr<Texture> t(Texture::create(w, h));
            uint8_t* p = t->mutablePixels();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const Color4B c = texel(x, y);
                    std::memcpy(p + (size_t(y) * w + x) * 4, &c, 4);
                }
            textures.push_back(t);
        };
        // Braces evaluate their elements from left to right, so the byte() calls keep a fixed
        // order.
        const Color4B a{byte(), byte(), byte(), 255}, b{byte(), byte(), byte(), 255};
        // Squares of 8 texels: (0, 0) gives an even sum and takes b, (8, 0) an odd one and takes
        // a.
        picture(48, 40, [&](int x, int y) { return (x / 8 + y / 8) % 2 ? a : b; });
        picture(40, 40, [&](int x, int y) {
            // 19.5 is the middle of the indexes 0 to 39. Alpha is full up to a distance of 17 and
            // zero from 18 on; at 17.5 it is 0.5 * 255, cut to 127.
            const float d = std::hypot(x - 19.5f, y - 19.5f);
            const uint8_t alpha = uint8_t(std::clamp(18.0f - d, 0.0f, 1.0f) * 255);
            return Color4B{a.r, a.g, b.b, alpha};
        });
        picture(64, 64, [&](int x, int y) {
            // About one texel in 97 is inked, the rest being wholly clear, so most of the sprite's
            // box changes nothing under a normal blend.
            return (x * 7 + y * 13) % 97 == 0 ? Color4B{b.r, a.g, a.b, 200} : Color4B{};
        });
        picture(64, 32, [&](int x, int y) {
            // Two cells of 32 x 32, each inked only in columns 5 to 27 and rows 4 to 28. The clear
            // rim keeps filtering at a cell's edge from picking up its neighbour. The left cell is
            // opaque, the right one half clear.
            const bool inside = (x % 32) > 4 && (x % 32) < 28 && y > 3 && y < 29;
            return inside ? (x < 32 ? a : Color4B{b.r, b.g, b.b, 128}) : Color4B{};
        });
    }

    Sprite* randomSprite() {
        Sprite* s;
        // One sprite in five shows a single atlas cell, starting at x = 0 or 32; the others show
        // one of the first three pictures whole.
        if (rng() % 5 == 0) {
            s = Sprite::createWithTexture(textures[3].get(),
                                          engine::Rect(float(rng() % 2) * 32, 0, 32, 32));
        } else {
            s = Sprite::createWithTexture(textures[rng() % 3].get());
        }
        reshape(s);
        return s;
    }

    // Positions reach 30 beyond the frame, so sprites also hang over its edges or lie outside it.
    // Scale 1, rotation 0, opacity 0 and the default colour get their own share of the draws,
    // since a random value would hardly ever hit these special cases.
    void reshape(Node* n) {
        n->setPosition(between(-30, kWidth + 30), between(-30, kHeight + 30));
        n->setScale(rng() % 4 == 0 ? 1 : between(0.3f, 2.5f));
        n->setRotation(rng() % 3 == 0 ? 0 : between(-180, 180));
        n->setOpacity(rng() % 5 == 0 ? 0 : byte());
        n->setColor(rng() % 2 ? Color3B{} : Color3B{byte(), byte(), byte()});
        // Blend and flips exist on sprites only; for another kind of node the cast gives null and
        // they are skipped.
        if (auto* s = dynamic_cast<Sprite*>(n)) {
            s->setBlendFunc(kBlends[rng() % std::size(kBlends)]);
            s->setFlipX(rng() % 4 == 0);
            s->setFlipY(rng() % 4 == 0);
        }
    }

    void build() {
        makeTextures();
        background = Sprite::createWithTexture(textures[0].get());
        // The extra 1 makes it one picture larger than the frame: 48 * (333 / 48 + 1) = 381 wide
        // for 333, and 290 high for 250.
        background->setScaleX(float(kWidth) / 48 + 1);
        background->setScaleY(float(kHeight) / 40 + 1);
        background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(background, -10);
        for (int g = 0; g < 3; ++g) {
            Node* group = engine::Layer::create();
            scene->addChild(group, g);
            // A plain pointer, with the scene as the owner. The list must be emptied whenever the
            // scene drops its children.
            groups.push_back(group);
            // Orders run from -2 to 2, so among eight children some are bound to share one.
            for (int i = 0; i < 8; ++i) group->addChild(randomSprite(), int(rng() % 5) - 2);
        }
        canvas = engine::RenderTarget::create(96, 80);
        canvas->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        canvas->clear({byte(), byte(), byte(), 255});
        scene->addChild(canvas, 2);
        stamp = Sprite::createWithTexture(textures[1].get());
        // The stamp is never added to the scene, so this reference is what keeps it alive between
        // ticks. The test gives it back at the end of each seed's round.
        stamp->retain();
    }

    // One random change of the scene, as a game makes them.
    void change() {
        Node* group = groups[rng() % groups.size()];
        const auto& kids = group->children();
        // Null when the removals of case 4 have emptied the group. It is picked before any case
        // alters the list that kids refers to.
        Node* n = kids.empty() ? nullptr : kids[rng() % kids.size()];
        switch (rng() % 12) {
            case 0:
                if (n) n->setPosition(n->position() + Vec2(between(-3, 3), between(-3, 3)));
                break;
            case 1:
                if (n) reshape(n);
                break;
            case 2:
                if (n) n->setVisible(!n->isVisible());
                break;
            case 3:
                if (n) group->reorderChild(n, int(rng() % 5) - 2);
                break;
            case 4:
                if (n) n->removeFromParent();
                break;
            case 5:
                group->addChild(randomSprite(), int(rng() % 5) - 2);
                break;
            case 6:
                // No null check is needed, as a dynamic_cast of a null pointer gives null.
                if (auto* s = dynamic_cast<Sprite*>(n)) s->setTexture(textures[rng() % 3].get());
                break;
            case 7:
                // Shifts each sprite of the group on screen although none of them was itself
                // changed.
                group->setPosition(group->position() + Vec2(between(-5, 5), between(-5, 5)));
                break;
            case 8: {  // a stamp into the canvas, now and then on alpha alone
                // The stamp changes without being part of the scene. What has to show in the frame
                // is the new content of the canvas, which itself neither moves nor changes in any
                // other property.
                stamp->setPosition(between(0, 96), between(0, 80));
                stamp->setRotation(between(0, 360));
                stamp->setBlendFunc(kBlends[rng() % std::size(kBlends)]);
                const bool alphaOnly = rng() % 2;
                canvas->begin();
                // With colours masked off only alpha is written, a change that is easy to miss if
                // just the colours are watched. The full mask is put back before end(), so the
                // next stamp starts from it.
                canvas->setColorMask({!alphaOnly, !alphaOnly, !alphaOnly, true});
                canvas->visit(stamp);
                canvas->setColorMask({});
                canvas->end();
                break;
            }
            case 9:
                // The texture is shared, so each sprite using it may look different from now on
                // without a call on the sprite. It is not undone until the next seed makes new
                // textures.
                textures[rng() % 3]->setAliasTexParameters();
                break;
            case 10:
                // Hidden one time in four. Without it the clear frame lies behind the groups, so
                // opaque and open ground take turns.
                background->setVisible(rng() % 4 != 0);
                break;
            default:
                if (n) n->setOpacity(byte());
                break;
        }
    }

    // The frame the director shows against the scene drawn from scratch.
    void expectWholeRedraw(int tick) {
        const Texture& shown = director().frame();
        RefPtr<Texture> whole(Texture::create(shown.width(), shown.height()));
        // Draws into a separate texture, leaving the shown frame as it is for the comparison.
        director().drawWholeFrame(*whole);
        const size_t bytes = size_t(shown.width()) * shown.height() * 4;
        // Exact bytes with no tolerance: a partial redraw has to repeat the full one to the last
        // bit. The loop below runs only on a mismatch, to find the place.
        if (std::memcmp(shown.pixels(), whole->pixels(), bytes) == 0) return;
        for (size_t i = 0; i < bytes; i += 4) {
            if (std::memcmp(shown.pixels() + i, whole->pixels() + i, 4) == 0) continue;
            // A byte offset back to a pixel: 1336 / 4 = 334, which at a width of 333 is x = 1, y =
            // 1. Only the first difference is reported.
            ADD_FAILURE() << "seed " << seed << " tick " << tick << ": pixel "
                          << (i / 4) % shown.width() << "," << (i / 4) / shown.width()
                          << " differs from the whole redraw";
            return;
        }
    }

    unsigned seed = 0;
    std::mt19937 rng;
    std::vector<RefPtr<Texture>> textures;
    std::vector<Node*> groups;
    Sprite* background = nullptr;
    engine::RenderTarget* canvas = nullptr;
    Sprite* stamp = nullptr;
};

TEST_F(IncrementalFrameTest, RandomScenesMatchAWholeRedrawAfterEveryTick) {
    // Stops at the first failure, since a wrong frame would usually stay wrong and repeat the
    // message for each later tick.
    for (seed = 1; seed <= 3 && !HasFailure(); ++seed) {
        // Seeded before build(), so a seed's scene does not depend on the rounds before it.
        rng.seed(seed);
        textures.clear();
        groups.clear();
        scene->removeAllChildren();
        build();
        uint64_t drawn = 0;  // the frame's version after the last tick; 0: a new scene
        for (int tick = 0; tick < 120 && !HasFailure(); ++tick) {
            // 0 to 3 changes, so about one tick in four has none and checks that the director
            // stays idle.
            const int changes = int(rng() % 4);
            for (int c = 0; c < changes; ++c) change();
            // Written with its class because the loop's int tick hides the method of that name.
            core_test::CoreTest::tick();
            expectWholeRedraw(tick);
            // The first tick of a scene has to draw even with no changes, hence the test for 0.
            if (changes == 0 && drawn != 0) {
                EXPECT_EQ(director().frame().version(), drawn)
                    << "seed " << seed << " tick " << tick << ": nothing changed, yet it drew";
            }
            drawn = director().frame().version();
        }
        // Matches the retain() in build(). Failed EXPECT checks do not leave the test, so this
        // line is reached after them too.
        stamp->release();
    }
}

}  // namespace

// A snapshot laid over the scene, opaque but where it was rubbed clear (the spa's cover):
// what changes beneath its opaque part shows in no frame, so nothing is drawn for it.
TEST_F(IncrementalFrameTest, ChangesBeneathTheOpaquePartOfAPictureDrawNothing) {
    auto picture = [&](int w, int h, auto&& texel) {
        RefPtr<Texture> t(Texture::create(w, h));
        uint8_t* p = t->mutablePixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color4B c = texel(x);
                std::memcpy(p + (size_t(y) * w + x) * 4, &c, 4);
            }
        // The list holds the reference that keeps the texture alive after the plain pointer is
        // returned.
        textures.push_back(t);
        return t.get();
    };
    Texture* dot = picture(8, 8, [](int) { return Color4B{220, 30, 60, 255}; });
    Texture* halfClear = picture(kWidth, kHeight, [](int x) {
        // 333 / 2 is 166 in whole numbers: columns 0 to 165 are opaque and 166 to 332 clear.
        return x < kWidth / 2 ? Color4B{20, 90, 140, 255} : Color4B{};
    });
    Sprite* mover = Sprite::createWithTexture(dot);
    mover->setPosition(40, 100);
    scene->addChild(mover, 0);
    Sprite* cover = Sprite::createWithTexture(halfClear);
    // Centred and unscaled, so one texel of the cover falls on one pixel of the frame.
    cover->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene->addChild(cover, 1);
    // Draws the whole scene once, so each case below starts from a finished frame.
    core_test::CoreTest::tick();

    // The order matters, since each case starts where the one before left the dot. Moving back
    // beneath the cover still draws, because the spot it leaves was visible; the next move starts
    // and ends hidden and draws nothing.
    const struct {
        const char* what;
        Vec2 to;
        bool visible, draws;
    } cases[] = {
        {"moved beneath the opaque part", {70, 120}, true, false},
        {"hidden there", {70, 120}, false, false},
        {"shown and moved into the clear part", {kWidth - 40.0f, 120}, true, true},
        {"moved onto the edge of the opaque part", {kWidth / 2.0f, 80}, true, true},
        {"moved back beneath the opaque part", {60, 80}, true, true},
        {"moved on beneath it", {40, 200}, true, false},
    };
    int tick = 0;
    for (const auto& c : cases) {
        const uint64_t before = director().frame().version();
        mover->setPosition(c.to);
        mover->setVisible(c.visible);
        core_test::CoreTest::tick();
        expectWholeRedraw(tick++);
        // The version stands for "something was drawn". The comparison above cannot tell this, as
        // a needless redraw gives the same pixels.
        EXPECT_EQ(director().frame().version() != before, c.draws) << c.what;
    }
}
