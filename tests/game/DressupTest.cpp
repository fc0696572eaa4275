/*
 * Plays the dress-up level through the game harness and checks what the girl wears, which sounds
 * play and what the shared picture holds. The Dressup helper owns the game, opens the scene and
 * taps items found by tag: 1xx is hair, 2xx necklaces, 3xx shoes and 4xx dresses. The carried look
 * lives in globals that the scene reads when it opens, so tests set them before entering. Tests
 * that tap items first let the entrances finish, since the items are still moving until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "ResourceVariant.h"
#include "dressup/dressup_view.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/image.h"
#include "front/LevelScreen.h"
#include "front/SettingPanel.h"
#include "hidden/P1_Hidden_Obj.h"
#include "shell/GameState.h"
#include "shell/LevelRouting.h"
#include "shell/ParticleSetup.h"

using engine::Image;
using engine::Node;
using engine::Sprite;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {

// The order is that of the panels, hair, necklace, shoes, dress, because the voice test finds a
// line by the hundreds digit of the tag. The names must match the played files exactly, odd spaces
// and spelling included.
const std::vector<std::string> kOwnLines = {
    "THE HAIR STYLE IS VERY GOOD .mp3", "LOVELY NECKLESS.mp3", "HEY THAT'S MATCHING FOOT WARE .mp3",
    "WOW THE DRESS IS BEAUTIFUL.mp3"};
// Which of these is spoken is not fixed, so tests ask only whether a line is in this list. It must
// share no entry with kOwnLines.
const std::vector<std::string> kCompliments = {
    "AW I LOVE IT .mp3", "BEAUTIFUL.mp3", "FANTASTIC CHOICE .mp3", "GOOD 1 .mp3",
    "SO COOL.mp3",       "STUNNING .mp3", "VERY PREETY.mp3"};
// Far outside the 1024 by 768 design area, so a parked node can be neither seen nor touched.
const Vec2 kParked(10000, 10000);
constexpr double kEntrances = 2.0;  // every item and picture has come in

// One pixel of an upright picture, at a design point (y up).
const uint8_t* pixelAt(const Image& image, Vec2 p) {
    // Image rows run downwards while design points run upwards: in a picture 768 high, design y 5
    // is row 768 - 1 - 5 = 762. Fractions are cut off and nothing is checked, so the point must
    // lie inside the picture. The result points into the image and lasts no longer than it.
    return &image.pixels[(size_t(image.height - 1 - int(p.y)) * size_t(image.width) + size_t(p.x)) *
                         4];
}

// The callback gets image coordinates with row 0 at the top, unlike pixelAt, which takes design
// points.
void writePicture(const std::string& path, const std::function<engine::Color4B(int, int)>& at) {
    Image image;
    image.width = 1024;
    image.height = 768;
    image.pixels.resize(size_t(image.width * image.height) * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const engine::Color4B c = at(x, y);
            uint8_t* p = &image.pixels[(size_t(y) * 1024 + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes on
    // without the file.
    ASSERT_TRUE(image.savePngFile(path));
}

// The dress-up on its own.
struct Dressup {
    // The harness is built first, then the scale is set, and only then does the scene open.
    // Passing false for enterNow leaves room to set the carried look or to start from another
    // scene.
    explicit Dressup(HarnessOptions options = {}, float scalePixels = 100, bool enterNow = true)
        : game(std::move(options)) {
        ScalePixels = scalePixels;
        if (enterNow) enter();
    }
    // May be called again to open a fresh scene. It points view at the new layer, and nodes
    // fetched from the earlier one must not be used afterwards.
    void enter() {
        game.runScene(dressup_view::scene());
        view = game.layer<dressup_view>();
    }

    // Searches all four panels and returns null for a tag that none of them has. choose passes the
    // result on unchecked, so a test must name an item that exists.
    engine::MenuItemImage* item(int tag) {
        for (auto* buttons :
             {&view->hairButtons, &view->necklaceButtons, &view->shoeButtons, &view->dressButtons})
            for (engine::MenuItemImage* i : *buttons)
                if (i->tag() == tag) return i;
        return nullptr;
    }
    // The centre is worked out at the moment of the tap, so it follows the layer's shift on wide
    // screens as well as items that have moved.
    void press(Node* node) { game.tap(game.worldCentre(node)); }
    void choose(int tag) { press(item(tag)); }
    void pressDone() { press(view->doneButton()); }
    // Leaves the scene in its finished state: entrances over, done pressed, and 0.6 s spent so
    // that the share, menu and previous buttons have arrived and can be tapped.
    void finish() {
        game.advance(kEntrances);
        pressDone();
        game.advance(0.6);
    }

    // Counts from the start of the recorded audio and not since the last step, so the expected
    // numbers in a test add up.
    int played(const std::string& file) {
        const auto effects = game.audio().effectsPlayed();
        return int(std::count(effects.begin(), effects.end(), file));
    }
    // Keeps the playing order and drops the other effects, such as the button taps and sparkles.
    std::vector<std::string> voiceLines() {
        std::vector<std::string> lines;
        for (const std::string& e : game.audio().effectsPlayed())
            if (std::count(kOwnLines.begin(), kOwnLines.end(), e) ||
                std::count(kCompliments.begin(), kCompliments.end(), e))
                lines.push_back(e);
        return lines;
    }
    // Counts the calls that offer the picture to the host, over the life of the game.
    int shares() {
        int n = 0;
        for (const auto& c : game.host().calls()) n += c.method.method == "SaveImageAndroidJNI";
        return n;
    }
    // Reads whatever the file holds now, so a test must look at a share before it makes the next
    // one.
    Image sharePicture() { return Image::loadPngFile(game.dataDir() + "/Image_Save.png"); }

    GameHarness game;
    dressup_view* view = nullptr;
};

// ---- Layout --------------------------------------------------------------------------------

TEST(Dressup, LevelFourIsTheDressUpWithItsPanelAndBurstLayer) {
    Dressup d;
    EXPECT_EQ(RunningView, 4);
    EXPECT_EQ(Setting_dressup->parent(), d.view);
    EXPECT_EQ(Setting_dressup->zOrder(), 1000);
    EXPECT_EQ(particleDressup->parent(), d.view);
    EXPECT_FALSE(Setting_dressup->nextItem()->isVisible());
    EXPECT_EQ(d.played("TIME TO GET READY NOW.mp3"), 1);

    // This scene is only built and never run. It shows that routing level 4 leads to the same kind
    // of layer as opening the scene directly.
    engine::Scene* routed = activityScene(4);
    ASSERT_FALSE(routed->children().empty());
    EXPECT_NE(dynamic_cast<dressup_view*>(routed->children().front()), nullptr);
}

TEST(Dressup, DrawsInTheListedOrder) {
    Dressup d;
    dressup_view* v = d.view;
    std::vector<Node*> atZero;
    for (Node* child : v->children())
        if (child->zOrder() == 0) atZero.push_back(child);
    // Whole lists are compared, so a missing, added or swapped child at z order 0 fails. Panel
    // buttons appear through their parents, because the parent is the view's child and not the
    // button.
    std::vector<Node*> expected = {
        v->background,    v->sparkleBackground, v->cupboardRight, v->cupboardLeft,
        v->eyeWhite,      v->eyeBall,           v->floorShadow,   v->body,
        v->hairSprite,    v->shoeSprite,        v->baseDress,     v->lipSprite,
        v->eyebrowSprite, v->eyeshadowSprite,   v->eyelashSprite, v->blusherSprite};
    for (Sprite* dress : v->dressPictures) expected.push_back(dress);
    for (auto* buttons : {&v->hairButtons, &v->necklaceButtons, &v->shoeButtons, &v->dressButtons})
        for (engine::MenuItemImage* item : *buttons) expected.push_back(item->parent());
    EXPECT_EQ(atZero, expected);

    EXPECT_EQ(v->dressSprite->zOrder(), 1);
    EXPECT_EQ(v->necklaceSprite->zOrder(), 2);
    EXPECT_EQ(v->hand->zOrder(), 10);
    for (Node* button : {v->menuButton, v->previousButton, v->shareButton})
        EXPECT_EQ(button->zOrder(), 3000);
    EXPECT_EQ(v->doneButton()->zOrder(), 3000);
    // The dress buttons are transparent and only take the touch. What shows in the cupboard are
    // the separate dressPictures.
    EXPECT_EQ(v->dressButtons[0]->parent()->opacity(), 0);
    EXPECT_EQ(v->hairButtons.size(), 8u);
    EXPECT_EQ(v->necklaceButtons.size(), 5u);
    EXPECT_EQ(v->shoeButtons.size(), 4u);
    EXPECT_EQ(v->dressButtons.size(), 5u);
}

// The layer is a pointer to a member, so the table can be built before any view exists.
struct LookExpectation {
    Sprite* dressup_view::*layer;
    const char* picture;
    bool visible;
};

struct LookCase {
    const char* name;
    // Writes the globals of the carried look. It has to run before the scene is made, because the
    // scene takes the look from them as it opens.
    std::function<void()> look;
    std::vector<LookExpectation> expected;
    Vec2 hairAt;
};
// GoogleTest calls this to print a parameter, which would otherwise appear as raw bytes in a
// failure message.
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class DressupLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(DressupLook, DrawsTheGirlFromTheCarriedLook) {
    GameHarness game;
    GetParam().look();
    game.runScene(dressup_view::scene());
    auto* view = game.layer<dressup_view>();
    for (const LookExpectation& e : GetParam().expected) {
        Sprite* layer = view->*e.layer;
        // The picture is checked for hidden layers too: one with nothing to wear still holds a
        // texture, such as "shoeUse_1.png" after a reset.
        EXPECT_EQ(layer->texture()->name(), e.picture);
        EXPECT_EQ(layer->isVisible(), e.visible) << e.picture;
    }
    EXPECT_EQ(view->hairSprite->position(), GetParam().hairAt);
}

using V = dressup_view;
// After a reset, hair, base dress and lips still show while the other listed layers are hidden. A
// worn dress hides the base dress, and hair 6 has a place of its own, (480, 632) instead of (465,
// 640). The last argument names the tests, and GoogleTest needs those names unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Looks, DressupLook,
    ::testing::Values(LookCase{"FullMakeup",
                               [] { lips = 3, eyeshadow = 2, glow = 1, eyebrow = 2, eyelash = 4; },
                               {{&V::lipSprite, "Lip_(3).png", true},
                                {&V::eyeshadowSprite, "Eye_Shadow_Dress_UP_View_(2).png", true},
                                {&V::blusherSprite, "Blusher_Dress_UP__(1).png", true},
                                {&V::eyebrowSprite, "Eye_Bro_Dress_Up_View_(2).png", true},
                                {&V::eyelashSprite, "Eye_lash_Use_(4).png", true}},
                               {465, 640}},
                      LookCase{"ResetLook",
                               [] { resetLook(); },
                               {{&V::hairSprite, "Hair_Use_(0).png", true},
                                {&V::baseDress, "Dress_Use_ (0).png", true},
                                {&V::shoeSprite, "shoeUse_1.png", false},
                                {&V::dressSprite, "Dress_Use_ (1).png", false},
                                {&V::necklaceSprite, "Necklace_Use_Object_(1).png", false},
                                {&V::eyeshadowSprite, "Eye_Shadow_Dress_UP_View_(1).png", false},
                                {&V::blusherSprite, "Blusher_Dress_UP__(1).png", false},
                                {&V::lipSprite, "Lip_(1).png", true}},
                               {465, 640}},
                      LookCase{"DressedBefore",
                               [] { hair = 6, Dress = 3, Shoes = 2, Necklace = 4; },
                               {{&V::hairSprite, "Hair_Use_(6).png", true},
                                {&V::dressSprite, "Dress_Use_ (3).png", true},
                                {&V::baseDress, "Dress_Use_ (0).png", false},
                                {&V::shoeSprite, "shoeUse_2.png", true},
                                {&V::necklaceSprite, "Necklace_Use_Object_(4).png", true}},
                               {480, 632}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dressup, ShoesTwoAndFourStandALittleHigherWhenTheSceneOpens) {
    GameHarness game;
    Shoes = 4;
    game.runScene(dressup_view::scene());
    EXPECT_EQ(game.layer<dressup_view>()->shoeSprite->position(), Vec2(455, 113));
    // The second scene reads the global afresh, so nothing of shoe 4's place may carry over to
    // shoe 3.
    Shoes = 3;
    game.runScene(dressup_view::scene());
    EXPECT_EQ(game.layer<dressup_view>()->shoeSprite->position(), Vec2(453, 108));
}

// ---- Stickers from the makeup ----------------------------------------------------------------

// A red square (image rows 300..499, columns 400..599) and a clip shape covering x < 500.
void writeStickerFixtures(const std::string& dir) {
    writePicture(dir + "/Image_Save1.png", [](int x, int y) {
        const bool inSquare = x >= 400 && x < 600 && y >= 300 && y < 500;
        return inSquare ? engine::Color4B{255, 0, 0, 255} : engine::Color4B{0, 0, 0, 0};
    });
    // The shape is blue and the stickers are red, so any of the shape's own colour leaking into
    // the result shows up in the blue channel. The two overlap in columns 400 to 499.
    writePicture(dir + "/Image_SaveMask.png", [](int x, int) {
        return x < 500 ? engine::Color4B{0, 0, 255, 255} : engine::Color4B{0, 0, 0, 0};
    });
}

Image stickerPicture(const dressup_view* view) {
    return Image::fromTexture(*view->stickerSprite->texture());
}

TEST(DressupStickers, ShowTheSavedStickersOnlyInsideTheClipShapeAndSurviveAShare) {
    Dressup d;
    writeStickerFixtures(d.game.dataDir());
    // A share picture from another level: opaque everywhere, it must not widen the clip.
    writePicture(d.game.dataDir() + "/Image_Save.png", [](int, int) {
        return engine::Color4B{9, 9, 9, 255};
    });
    // The flag is set after the helper's first entry and before the second, so only the second
    // scene looks for stickers.
    isMaskedCerated = true;
    d.enter();

    Sprite* stickers = d.view->stickerSprite;
    ASSERT_NE(stickers, nullptr);
    EXPECT_EQ(stickers->parent(), d.view);
    EXPECT_EQ(stickers->zOrder(), 10);
    EXPECT_EQ(stickers->position(), Vec2(447, 642));
    EXPECT_FLOAT_EQ(stickers->scale(), 0.2f);

    const Image composed = stickerPicture(d.view);
    ASSERT_EQ(composed.width, 1024);
    // Design y 768 - 400 = 368 is image row 399. Column 450 in that row lies on the red square and
    // also inside the clip shape.
    const uint8_t* inside = pixelAt(composed, {450, 768 - 400});
    EXPECT_EQ(inside[0], 255);
    // No blue may remain: the shape decides where stickers show, not what colour they have.
    EXPECT_EQ(inside[2], 0);
    EXPECT_EQ(inside[3], 255);
    EXPECT_EQ(pixelAt(composed, {550, 768 - 400})[3], 0);  // on the square, off the clip shape
    EXPECT_EQ(pixelAt(composed, {100, 100})[3], 0);        // on the clip shape, no sticker

    // On screen the fifth-size picture sits on her cheek: (447, 642) + 0.2 (s - (512, 384)).
    d.view->sparkleBackground->setVisible(false);
    d.game.tick();
    const Image frame = engine::Director::instance().captureFrame();
    // (450, 368) lies (-62, -16) from the picture's centre, a fifth of that is (-12.4, -3.2), and
    // the point on screen is (434.6, 638.8). pixelAt cuts this to (434, 638).
    const uint8_t* cheek =
        pixelAt(frame, Vec2(447, 642) + (Vec2(450, 368) - Vec2(512, 384)) * 0.2f);
    // Bounds and not exact values, because drawing at a fifth of the size can blend neighbouring
    // pixels.
    EXPECT_GT(cheek[0], 230);
    EXPECT_LT(cheek[1], 30);

    d.finish();
    d.press(d.view->shareButton);
    ASSERT_EQ(d.shares(), 1);
    // The share wrote Image_Save.png beside the two sticker files. Entering again must compose
    // exactly the same pixels, so neither source may have been touched by it.
    d.enter();
    ASSERT_NE(d.view->stickerSprite, nullptr);
    EXPECT_EQ(stickerPicture(d.view).pixels, composed.pixels);
}

struct MissingStickersCase {
    const char* name;
    bool flag;
    const char* removed;  // a file taken away, or null
    const char* broken;   // a file overwritten with junk, or null
};
void PrintTo(const MissingStickersCase& c, std::ostream* os) {
    *os << c.name;
}

class DressupWithoutStickers : public ::testing::TestWithParam<MissingStickersCase> {};

TEST_P(DressupWithoutStickers, HasNoStickerLayer) {
    const MissingStickersCase& c = GetParam();
    Dressup d;
    writeStickerFixtures(d.game.dataDir());
    if (c.removed) fs::remove(d.game.dataDir() + "/" + c.removed);
    if (c.broken) {
        // A file that is present but is no PNG has to be treated like one that is absent.
        std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
        ASSERT_TRUE(
            engine::Files::instance().writeFileAtomically(d.game.dataDir() + "/" + c.broken, junk));
    }
    isMaskedCerated = c.flag;
    // Drops what the first entry logged, so a line found below comes from the entry with the
    // damaged files.
    d.game.log().clear();
    d.enter();

    EXPECT_EQ(d.view->stickerSprite, nullptr);
    // The hand shares z order 10 with the sticker layer, so anything else found there would be a
    // sticker sprite that the null pointer does not reveal.
    for (Node* child : d.view->children())
        if (child->zOrder() == 10) EXPECT_EQ(child, d.view->hand);
    if (c.flag) EXPECT_TRUE(d.game.log().contains("saved stickers unavailable"));
    // The scene must also keep running without its stickers, not merely open.
    d.game.advance(0.1);
    EXPECT_EQ(d.game.layer<dressup_view>(), d.view);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DressupWithoutStickers,
    ::testing::Values(MissingStickersCase{"NoFlag", false, nullptr, nullptr},
                      MissingStickersCase{"StickersMissing", true, "Image_Save1.png", nullptr},
                      MissingStickersCase{"ClipShapeMissing", true, "Image_SaveMask.png", nullptr},
                      MissingStickersCase{"ClipShapeUnreadable", true, nullptr,
                                          "Image_SaveMask.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Wide screen ---------------------------------------------------------------------------

struct Placed {
    // The node is found through a function because the table exists before the view does. A factor
    // of 0 marks a node that keeps its place within the layer on both screens.
    const char* what;
    std::function<Node*(dressup_view*)> node;
    Vec2 design;
    float insetFactor;  // times 44 on the wide phone
};

// Places are in the layer's own coordinates. On the wide phone, necklace item 5 stands at 721 +
// 1.2 * 44 = 773.8 and hair item 1 at 170 - 44 = 126. The layer itself moves right by 44 as well,
// so a factor of -1 cancels that move.
const std::vector<Placed> kPlaced = {
    {"hair item 1", [](dressup_view* v) { return v->hairButtons[0]; }, {170, 596}, -1},
    {"hair item 8", [](dressup_view* v) { return v->hairButtons[7]; }, {29, 420}, -1},
    {"necklace item 5", [](dressup_view* v) { return v->necklaceButtons[4]; }, {721, 213}, 1.2f},
    {"shoe item 4", [](dressup_view* v) { return v->shoeButtons[3]; }, {987, 146}, 1},
    {"dress button 5", [](dressup_view* v) { return v->dressButtons[4]; }, {1014, 457}, 1},
    {"dress picture 5", [](dressup_view* v) { return v->dressPictures[4]; }, {989, 456}, 1},
    {"right cupboard", [](dressup_view* v) { return v->cupboardRight; }, {835, 382}, 1.1f},
    {"left cupboard", [](dressup_view* v) { return v->cupboardLeft; }, {128, 293}, -1},
    {"done", [](dressup_view* v) { return v->doneButton(); }, {900, 725}, 1},
    {"body", [](dressup_view* v) { return v->body; }, {485, 397}, 0},
};

class DressupScreens : public ::testing::TestWithParam<bool> {};

TEST_P(DressupScreens, WideScreensShiftTheLayerAndThePanels) {
    const bool wide = GetParam();
    HarnessOptions options;
    if (wide) options.surface = {1136, 640};
    Dressup d(options);
    const float inset = wide ? 44 : 0;
    EXPECT_EQ(I5_Width, int(inset));
    EXPECT_FLOAT_EQ(d.view->position().x, inset);
    EXPECT_EQ(d.view->background->texture()->name(),
              wide ? "Dress-Up-VIew-Backgrpund_I_Phone_Size.png"
                   : "Dress-Up-VIew-Backgrpund_I_Pad_Size.png");

    // Positions can be compared only now, since the items slide in and reach their places at the
    // end of the entrances.
    d.game.advance(kEntrances);
    for (const Placed& p : kPlaced) {
        const Vec2 at = p.node(d.view)->position();
        EXPECT_NEAR(at.x, p.design.x + p.insetFactor * inset, 1e-3) << p.what;
        EXPECT_NEAR(at.y, p.design.y, 1e-3) << p.what;
    }

    d.pressDone();
    d.game.advance(0.6);
    // The share button moves against the layer's shift: 160 on the tablet, 160 - 44 = 116 on the
    // wide phone.
    EXPECT_NEAR(d.view->shareButton->position().x, 160 - inset, 1e-3);
    d.press(d.view->shareButton);
    ASSERT_EQ(d.shares(), 1);
    const Image shared = d.sharePicture();
    // The shared picture keeps the design size on both screens, whatever the surface measures.
    EXPECT_EQ(shared.width, 1024);
    EXPECT_EQ(shared.height, 768);
}

INSTANTIATE_TEST_SUITE_P(Devices, DressupScreens, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WidePhone" : "Tablet"; });

// ---- Choosing ------------------------------------------------------------------------------

struct RemovalCase {
    // hiddenWhenOff is false for hair alone, whose layer stays visible when the item is taken off.
    // offAt is where the layer must stand after the removal.
    int tag;
    Sprite* dressup_view::*layer;
    const char* picture;
    bool hiddenWhenOff;
    Vec2 offAt;
};

// Without variant 0 pictures the layer is given an empty texture when the item is taken off;
// choosing it again must bring back the whole picture.
TEST(DressupChoosing, ARemovedItemChosenAgainShowsAtFullSizeEvenWithoutVariantZero) {
    // Declared before the game, so it is destroyed after it and the changed resource folder lasts
    // as long as the scene that reads it.
    ResourceVariant resources;
    for (const char* picture : {"Hair_Use_(0).png", "Necklace_Use_Object_(0).png", "shoeUse_0.png"})
        resources.leaveOut(picture);
    HarnessOptions options;
    options.resourceDir = resources.root();
    Dressup d(options, 100, false);
    // Opens with hair 2, because the picture for hair 0 is among those left out.
    hair = 2;
    d.enter();
    d.game.advance(kEntrances);

    const RemovalCase cases[] = {
        {103, &dressup_view::hairSprite, "Hair_Use_(3).png", false, {465, 640}},
        {202, &dressup_view::necklaceSprite, "Necklace_Use_Object_(2).png", true, {481, 570}},
        {303, &dressup_view::shoeSprite, "shoeUse_3.png", true, {453, 108}},
    };
    for (const RemovalCase& c : cases) {
        Sprite* layer = d.view->*c.layer;
        d.choose(c.tag);
        d.game.advance(0.4);
        // The size of the whole picture is noted while the item is first worn, to be compared
        // after the layer has held an empty texture.
        const engine::Size full = layer->contentSize();
        ASSERT_GT(full.width, 0) << c.picture;

        d.choose(c.tag);  // the worn one: taken off
        d.game.advance(0.4);
        EXPECT_TRUE(layer->texture()->isEmpty()) << c.picture;
        EXPECT_EQ(layer->isVisible(), !c.hiddenWhenOff) << c.picture;
        EXPECT_EQ(layer->position(), c.offAt) << c.picture;

        d.choose(c.tag);
        d.game.advance(0.4);
        EXPECT_TRUE(layer->isVisible()) << c.picture;
        EXPECT_EQ(layer->texture()->name(), c.picture);
        // A layer that took the new texture but kept the empty one's size would pass the name
        // check above and still show nothing.
        EXPECT_EQ(layer->contentSize(), full) << c.picture;
        EXPECT_FALSE(layer->boundingBox().isEmpty()) << c.picture;
    }
    // Shoe 3 put on by touch stands at (454, 110). That differs from (453, 108), where the layer
    // goes on removal and where a scene opened with shoe 3 already worn places it.
    EXPECT_EQ(d.view->shoeSprite->position(), Vec2(454, 110));
}

TEST(DressupChoosing, TouchingTheWornDressShowsTheBaseDressAndKeepsItChosen) {
    Dressup d;
    d.game.advance(kEntrances);
    d.choose(402);
    EXPECT_EQ(Dress, 2);
    EXPECT_TRUE(d.view->dressSprite->isVisible());
    EXPECT_EQ(d.view->dressSprite->texture()->name(), "Dress_Use_ (2).png");
    EXPECT_FALSE(d.view->baseDress->isVisible());
    // The touched dress's picture in the cupboard is raised above its neighbours at z order 0.
    EXPECT_EQ(d.view->dressPictures[1]->zOrder(), 150);
    EXPECT_GT(d.view->dressPictures[1]->numberOfRunningActions(), 0);  // it wiggles
    EXPECT_EQ(d.played("dress up sparkle.mp3"), 1);

    d.game.advance(0.5);
    d.choose(402);
    EXPECT_EQ(Dress, 0);
    EXPECT_FALSE(d.view->dressSprite->isVisible());
    EXPECT_TRUE(d.view->baseDress->isVisible());
    // Taking the dress off neither clears the chosen mark nor adds to the changes, which stay at
    // 1. The tap sounds for both touches, the sparkle only for putting the dress on.
    EXPECT_EQ(d.view->isDressChosen, 1);
    EXPECT_EQ(d.view->dressChanges, 1);
    EXPECT_EQ(d.played("dress up sparkle.mp3"), 1);
    EXPECT_EQ(d.played("tap button.mp3"), 2);
}

TEST(DressupChoosing, HairSixSitsHigherAndTakingHairOffLeavesHerOwn) {
    Dressup d;
    d.game.advance(kEntrances);
    d.choose(106);
    EXPECT_EQ(hair, 6);
    EXPECT_EQ(d.view->hairSprite->position(), Vec2(480, 632));
    d.game.advance(0.4);
    d.choose(106);
    EXPECT_EQ(hair, 0);
    EXPECT_EQ(d.view->hairSprite->texture()->name(), "Hair_Use_(0).png");
    // The layer has to move back from hair 6's place, or her own hair would sit off her head.
    EXPECT_EQ(d.view->hairSprite->position(), Vec2(465, 640));
    EXPECT_TRUE(d.view->hairSprite->isVisible());
}

TEST(DressupChoosing, SpentBurstsAreRemoved) {
    Dressup d;
    d.game.advance(kEntrances);
    // Counted once the entrances are over, so that only bursts can change the number of children.
    const size_t before = d.view->children().size();
    for (int round = 0; round < 6; ++round) {
        // Tags 101 and 102 take turns, so each touch puts on a new item and none is a removal. Six
        // touches take 0.6 s, short enough for bursts to be still playing at the first check.
        d.choose(101 + round % 2);
        d.game.advance(0.1);
    }
    EXPECT_GT(d.view->children().size(), before);  // bursts still playing
    d.game.advance(2);
    EXPECT_EQ(d.view->children().size(), before);
}

// ---- Voice rhythm --------------------------------------------------------------------------

enum class Says { Nothing, OwnLine, Compliment };

// The wait comes after the touch, so it sets how busy the voice still is at the next step.
struct Step {
    int tag;
    double waitAfter;
    Says says;
};

struct RhythmCase {
    const char* name;
    std::vector<Step> steps;
};
void PrintTo(const RhythmCase& c, std::ostream* os) {
    *os << c.name;
}

// After a spoken line, kQuick leaves the voice still busy at the next choice, while kFree is long
// enough for it to be free again.
constexpr double kQuick = 0.1, kFree = 2.1;

class DressupVoice : public ::testing::TestWithParam<RhythmCase> {};

// Each touch is checked before time moves on, so a line has to start with the touch itself.
TEST_P(DressupVoice, FollowsTheRhythmOfChoices) {
    Dressup d;
    d.game.advance(kEntrances);
    size_t heard = 0;
    int n = 0;
    for (const Step& s : GetParam().steps) {
        ++n;
        d.choose(s.tag);
        const std::vector<std::string> lines = d.voiceLines();
        // One choice may add one line at most. heard is the total after the step before, so the
        // newest line belongs to this step.
        ASSERT_LE(lines.size(), heard + 1) << "step " << n;
        const std::string said = lines.size() > heard ? lines.back() : "";
        heard = lines.size();
        switch (s.says) {
            case Says::Nothing:
                EXPECT_EQ(said, "") << "step " << n;
                break;
            case Says::OwnLine:
                // Tag 304 gives 304 / 100 - 1 = 2, the line for shoes.
                EXPECT_EQ(said, kOwnLines[size_t(s.tag / 100 - 1)]) << "step " << n;
                break;
            case Says::Compliment:
                EXPECT_EQ(std::count(kCompliments.begin(), kCompliments.end(), said), 1)
                    << "step " << n << ": " << said;
                break;
        }
        d.game.advance(s.waitAfter);
    }
}

using S = Says;
// Choices are counted per panel, but the voice is shared. The fourth brings the panel's own line,
// the seventh and tenth a compliment. If one of these falls while a line is playing, the panel
// stays silent from then on: shoes reach their seventh 0.3 s after their fourth, dresses their
// fourth 0.4 s after the necklace line. In the last case 101 goes on three times and off three
// times, so 102 is the fourth choice and 105 the seventh.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DressupVoice,
    ::testing::Values(RhythmCase{"OwnLineOnTheFourthComplimentOnTheSeventhWhenFree",
                                 {{101, kQuick, S::Nothing},
                                  {102, kQuick, S::Nothing},
                                  {103, kQuick, S::Nothing},
                                  {104, kFree, S::OwnLine},
                                  {105, kQuick, S::Nothing},
                                  {106, kQuick, S::Nothing},
                                  {107, kFree, S::Compliment},
                                  {108, kQuick, S::Nothing},
                                  {101, kQuick, S::Nothing},
                                  {102, kQuick, S::Compliment}}},
                      RhythmCase{"ABusySeventhSilencesThePanel",
                                 {{301, kQuick, S::Nothing},
                                  {302, kQuick, S::Nothing},
                                  {303, kQuick, S::Nothing},
                                  {304, kQuick, S::OwnLine},
                                  {301, kQuick, S::Nothing},
                                  {302, kQuick, S::Nothing},
                                  {303, kFree, S::Nothing},
                                  {304, kFree, S::Nothing},
                                  {301, kFree, S::Nothing},
                                  {302, kFree, S::Nothing}}},
                      RhythmCase{"ABusyFourthIsSilentAndSoIsTheRestOfThatPanel",
                                 {{201, kQuick, S::Nothing},
                                  {202, kQuick, S::Nothing},
                                  {203, kQuick, S::Nothing},
                                  {204, kQuick, S::OwnLine},
                                  {401, kQuick, S::Nothing},
                                  {402, kQuick, S::Nothing},
                                  {403, kQuick, S::Nothing},
                                  {404, kFree, S::Nothing},
                                  {405, kFree, S::Nothing},
                                  {401, kFree, S::Nothing},
                                  {402, kFree, S::Nothing},
                                  {403, kFree, S::Nothing}}},
                      RhythmCase{"RemovalsCountNothing",
                                 {{101, kQuick, S::Nothing},
                                  {101, kQuick, S::Nothing},
                                  {101, kQuick, S::Nothing},
                                  {101, kQuick, S::Nothing},
                                  {101, kQuick, S::Nothing},
                                  {101, kQuick, S::Nothing},
                                  {102, kFree, S::OwnLine},
                                  {103, kQuick, S::Nothing},
                                  {103, kQuick, S::Nothing},
                                  {104, kQuick, S::Nothing},
                                  {104, kFree, S::Nothing},
                                  {105, kQuick, S::Compliment}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Done and the finished look ------------------------------------------------------------

TEST(DressupDone, PulsesOnlyOnceEveryPanelWasUsedAndOnlyOnce) {
    Dressup d;
    d.game.advance(kEntrances);
    Node* done = d.view->doneButton();
    // Three panels out of four are not enough, so the done button must still be at rest half a
    // second later.
    for (int tag : {101, 201, 301}) d.choose(tag);
    d.game.advance(0.5);
    EXPECT_EQ(done->numberOfRunningActions(), 0);
    d.choose(401);
    d.game.advance(0.2);
    EXPECT_EQ(done->numberOfRunningActions(), 1);
    d.game.advance(0.4);
    EXPECT_LT(done->scale(), 1.2f);
    // More choices with all panels used must not start a second pulse on top of the first, so the
    // count of running actions stays at 1.
    for (int tag : {102, 202, 302}) d.choose(tag);
    d.game.advance(0.2);
    EXPECT_EQ(done->numberOfRunningActions(), 1);
}

TEST(DressupDone, AnEarlyDoneParksEverythingForGood) {
    Dressup d;
    // Stopping at 0.3 s is the point of the test: moves that are still running would carry nodes
    // back from the parking place unless done ends them.
    d.game.advance(0.3);  // items, pictures and the done button are still coming in
    d.pressDone();
    EXPECT_EQ(d.view->isDonePressed, 1);
    EXPECT_EQ(d.view->isEndingShown, 1);
    EXPECT_EQ(d.played("Other button.mp3"), 1);
    // Either of the two lines may be spoken, but only one of them, so the two counts are added.
    EXPECT_EQ(d.played("I AM READY FOR THE PARTY NOW .mp3") + d.played("WOW I AM READY NOW .mp3"),
              1);
    EXPECT_FALSE(Setting_dressup->settingsItem()->isVisible());
    // Time enough for each entrance to have finished if it were still running, so the positions
    // below are final.
    d.game.advance(kEntrances);

    dressup_view* v = d.view;
    std::vector<Node*> parked = {v->doneButton(), v->cupboardLeft, v->cupboardRight};
    for (auto* buttons : {&v->hairButtons, &v->necklaceButtons, &v->shoeButtons, &v->dressButtons})
        parked.insert(parked.end(), buttons->begin(), buttons->end());
    parked.insert(parked.end(), v->dressPictures.begin(), v->dressPictures.end());
    for (Node* n : parked) EXPECT_EQ(n->position(), kParked) << n->tag();
    EXPECT_EQ(v->shareButton->position(), Vec2(160, 700));
    EXPECT_EQ(v->menuButton->position(), Vec2(70, 700));
    EXPECT_EQ(v->previousButton->position(), Vec2(70, 600));
    EXPECT_EQ(d.played("particle 2.mp3"), 1);

    d.game.tap({900, 725});  // where done was: nothing
    EXPECT_EQ(d.played("Other button.mp3"), 1);
}

class DressupShare : public ::testing::TestWithParam<float> {};

TEST_P(DressupShare, PicturesTheLookAtFullHeightWithoutButtonsAndRestoresTheScale) {
    // The parameter is the pixel scale in percent. Both 90 and -90 must give a vertical scale of
    // 0.9, so the sign has no effect on it.
    Dressup d({}, GetParam());
    ASSERT_FLOAT_EQ(d.view->scaleY(), 0.9f);
    d.finish();
    // Moving sparkles would differ between the picture and the frame drawn after it.
    d.view->sparkleBackground->setVisible(false);
    particleDressup->setVisible(false);
    d.press(d.view->shareButton);

    // The layer is at full height only while the picture is taken. Left at 1, it would no longer
    // fit the screen scale it was opened with.
    EXPECT_FLOAT_EQ(d.view->scaleY(), 0.9f);
    EXPECT_EQ(d.shares(), 1);
    EXPECT_TRUE(d.view->shareButton->isVisible());
    EXPECT_FALSE(Setting_dressup->settingsItem()->isVisible());  // it would cover menu and share
    const Image shared = d.sharePicture();
    ASSERT_EQ(shared.width, 1024);
    ASSERT_EQ(shared.height, 768);

    for (Node* b : {d.view->shareButton, d.view->menuButton, d.view->previousButton})
        b->setVisible(false);
    // Rebuilds by hand what the share should have drawn, full height and no buttons, so the two
    // pictures can be compared.
    d.view->setScaleY(1);
    d.game.tick();
    const Image frame = engine::Director::instance().captureFrame();
    // The first three points are the places of the share, menu and previous buttons, where the
    // picture must show what lies behind them. (10, 5) and (512, 760) lie near the bottom and top
    // edges.
    for (Vec2 p : {Vec2(160, 700), Vec2(70, 700), Vec2(70, 600), Vec2(46, 705), Vec2(10, 5),
                   Vec2(512, 760), Vec2(480, 400)}) {
        const uint8_t* a = pixelAt(shared, p);
        const uint8_t* b = pixelAt(frame, p);
        // A difference of 2 per channel is let through as rounding between two separate drawings.
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[c], b[c], 2) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(ViewScales, DressupShare, ::testing::Values(90.0f, -90.0f));

TEST(DressupDone, ASecondShareWithinOneSecondIsIgnored) {
    Dressup d;
    d.finish();
    d.press(d.view->shareButton);
    d.game.advance(0.5);
    d.press(d.view->shareButton);
    EXPECT_EQ(d.shares(), 1);
    // About 1.1 s after the first share but only 0.6 s after the ignored one, so an ignored press
    // must not start the wait again.
    d.game.advance(0.6);
    d.press(d.view->shareButton);
    EXPECT_EQ(d.shares(), 2);
}

TEST(DressupDone, AShareThatCannotBeWrittenOffersNothing) {
    Dressup d;
    // A directory already holds the picture's name, so writing the file fails. The host must then
    // not be called, as there is no new picture to offer.
    fs::create_directory(d.game.dataDir() + "/Image_Save.png");  // no file can take its place
    d.finish();
    d.press(d.view->shareButton);
    EXPECT_EQ(d.shares(), 0);
    EXPECT_TRUE(d.game.log().contains("could not be written"));
}

TEST(DressupDone, MenuAndPreviousLeaveTheFinishedLook) {
    Dressup d;
    d.finish();
    d.press(d.view->menuButton);
    d.game.advance(0.6);
    EXPECT_NE(d.game.layer<LevelScreen>(), nullptr);

    // The menu button has replaced the scene, so the way to the previous level needs a new one,
    // finished again from the start.
    d.enter();
    d.finish();
    d.press(d.view->previousButton);
    d.game.advance(0.6);
    EXPECT_NE(d.game.layer<P1_Hidden_Obj>(), nullptr);
}

// ---- Eyes and the back key -----------------------------------------------------------------

TEST(Dressup, TheEyesFollowTheFingerExceptOverTheCupboards) {
    Dressup d;
    d.game.advance(kEntrances);
    const Vec2 home = d.view->eyeHome;
    EXPECT_EQ(home, Vec2(494, 645));

    d.game.touchDown({600, 300});
    d.game.tick();
    d.game.touchMove({600, 200});
    d.game.tick();
    // For the finger at (600, 200) the offset from home is (106, -445). Times 0.003 that is
    // (0.318, -1.335), so the eyes stand at about (494.32, 643.67).
    const Vec2 expected = home + (Vec2(600, 200) - home) * 0.003f;
    EXPECT_NEAR(d.view->eyeBall->position().x, expected.x, 1e-3);
    EXPECT_NEAR(d.view->eyeBall->position().y, expected.y, 1e-3);

    d.game.touchMove({900, 400});  // over the wardrobe
    d.game.tick();
    // The eyes glide home and do not jump, hence the wait before an exact comparison.
    d.game.advance(0.25);
    EXPECT_EQ(d.view->eyeBall->position(), home);

    // The same touch leaves the cupboard again and the eyes must follow once more, without a new
    // press.
    d.game.touchMove({300, 700});
    d.game.tick();
    EXPECT_NE(d.view->eyeBall->position(), home);
    d.game.touchUp({300, 700});
    d.game.tick();
    d.game.advance(0.25);
    EXPECT_EQ(d.view->eyeBall->position(), home);
    EXPECT_TRUE(d.game.log().contains("x = 300"));
}

TEST(Dressup, TheBackKeyWakesAfterTwoSecondsAndLeavesForTheLevelMenu) {
    Dressup d;
    d.game.advance(1.9);
    d.game.back();
    // The clock is now past two seconds, so this also shows that the early press was dropped and
    // not kept until the key woke.
    d.game.advance(0.6);
    ASSERT_EQ(d.game.layer<dressup_view>(), d.view);
    d.game.back();
    d.game.advance(0.6);
    EXPECT_NE(d.game.layer<LevelScreen>(), nullptr);
}

// ---- A whole level -------------------------------------------------------------------------

TEST(DressupLevel, PlaysFromTheLevelMenuToTheFinishedLookAndBackToLevelThree) {
    // The scene is not opened here, because this test has to reach the dress-up by way of the
    // level menu.
    Dressup d({}, 100, false);
    manage_level = 4;
    d.game.runScene(LevelScreen::scene());
    d.game.tap({514, 408});
    d.game.advance(0.7);
    d.view = d.game.layer<dressup_view>();
    ASSERT_NE(d.view, nullptr);
    EXPECT_EQ(RunningView, 4);
    d.game.advance(kEntrances);

    // Four choices in each panel bring its own line.
    for (int base : {100, 200, 300, 400}) {
        // Four different items per panel, so none is a removal and the fourth brings the panel's
        // line.
        for (int i = 1; i <= 4; ++i) {
            d.choose(base + i);
            d.game.advance(0.2);
        }
        // Without this pause the next panel's fourth choice could fall while the last line still
        // plays, and that panel would stay silent.
        d.game.advance(kFree);
    }
    // Full equality also rules out compliments and repeated lines, and fixes the order of the
    // panels.
    EXPECT_EQ(d.voiceLines(), kOwnLines);
    d.game.advance(0.6);
    EXPECT_EQ(d.view->doneButton()->numberOfRunningActions(), 1);  // pulsing

    // The settings panel's share leaves the done button out of the picture.
    SettingPanel* panel = Setting_dressup;
    d.press(panel->settingsItem());
    d.game.advance(1.6);
    d.press(panel->shareItem());
    ASSERT_EQ(d.shares(), 1);
    const Vec2 donePlace = d.game.worldCentre(d.view->doneButton());
    EXPECT_TRUE(d.view->doneButton()->isVisible());
    // Taken after the share, when the done button shows again, so the two pictures differ at its
    // centre if it was hidden for the share.
    const Image withDone = engine::Director::instance().captureFrame();
    const Image shared = d.sharePicture();
    int differing = 0;
    for (int c = 0; c < 3; ++c)
        differing += std::abs(pixelAt(withDone, donePlace)[c] - pixelAt(shared, donePlace)[c]) > 40;
    // One colour channel that differs by more than 40 is enough, as the button may match the
    // background in the others.
    EXPECT_GT(differing, 0);

    // Longer than the one second during which a further share is ignored, counted from the
    // settings panel's share.
    d.game.advance(1.1);
    d.pressDone();
    d.game.advance(0.6);
    d.press(d.view->shareButton);
    d.game.advance(1.1);
    d.press(d.view->shareButton);
    EXPECT_EQ(d.shares(), 3);

    d.game.advance(1.1);
    d.press(d.view->previousButton);
    d.game.advance(0.6);
    EXPECT_NE(d.game.layer<P1_Hidden_Obj>(), nullptr);
    EXPECT_EQ(RunningView, 3);
    // The look outlives the level: the last item chosen in the hair and dress panels is still set
    // after the scene is gone.
    EXPECT_EQ(hair, 4);
    EXPECT_EQ(Dress, 4);
}

}  // namespace
