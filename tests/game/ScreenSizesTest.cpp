// Every screen a child meets, on every surface size: each control she must use shows on it,
// full-screen pictures leave no bare edge, and on a wide phone every level can be finished
// the way she reaches it, through the level menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "GameHarness.h"
#include "SceneTour.h"
#include "dressup/dressup_view.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/menu.h"
#include "front/LevelScreen.h"
#include "front/MainScreen.h"
#include "front/SettingPanel.h"
#include "hidden/P1_Hidden_Obj.h"
#include "makeup/P2_MakeUp.h"
#include "shell/GameState.h"
#include "spa/SpaView.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kLeastShown = 45;  // points of a control the screen must show, each way

struct Surface {
    int width, height;
};

// Also used inside test names, so it may hold only letters, digits and underscores.
std::string nameOf(Surface s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

void PrintTo(Surface s, std::ostream* os) {
    *os << nameOf(s);
}

// The classification's sizes in both orientations with one of each of its fallbacks, then a
// tablet, a large tablet and a long phone of no class.
const Surface kSurfaces[] = {{480, 320},   {960, 640},  {568, 320},   {2208, 1242}, {1334, 750},
                             {1136, 640},  {1280, 800}, {320, 480},   {640, 960},   {320, 568},
                             {1242, 2208}, {750, 1334}, {640, 1136},  {1536, 2048}, {600, 900},
                             {768, 1024},  {1024, 768}, {2048, 1536}, {2400, 1080}};

// Options other than the surface keep the harness defaults.
HarnessOptions on(Surface surface) {
    HarnessOptions options;
    options.surface = engine::Size(float(surface.width), float(surface.height));
    return options;
}

// The overlap of the box and the screen. For a box wholly outside, the right end falls left of the
// left end, and the clamp turns that negative width into 0: with a screen ending at 1024 and a box
// from 1100 to 1200, 1024 - 1100 becomes 0.
Rect shownPart(Rect box) {
    const Rect screen = tour::screenArea();
    const float x0 = std::max(box.minX(), screen.minX()), x1 = std::min(box.maxX(), screen.maxX());
    const float y0 = std::max(box.minY(), screen.minY()), y1 = std::min(box.maxY(), screen.maxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// The box is compared with tour::screenArea(), so it has to be in the same coordinates; the name
// serves only the failure message.
struct Shown {
    std::string name;
    Rect box;
};

// The controls of the state, and the level menu's neighbour cards, which show what the
// arrows lead to.
std::vector<Shown> mustShow(GameHarness& game) {
    std::vector<Shown> shown;
    for (const tour::Control& c : tour::controlsInPlay(game)) shown.push_back({c.picture, c.box});
    if (LevelScreen* menu = game.layer<LevelScreen>()) {
        // The carousel counts from 0 and levels from 1. At index 0 the centred level is 1, so its
        // neighbours are 0, which is skipped, and 2.
        const int centred = menu->carouselIndex() + 1;
        for (int level : {centred - 1, centred + 1}) {
            if (level < 1 || level > LevelScreen::kLevelCount) continue;
            engine::Node* card = menu->levelMenu(level)->children().front();
            shown.push_back({"neighbour card " + std::to_string(level), tour::touchBox(card)});
        }
    }
    return shown;
}

using SurfaceAndPlay = std::tuple<Surface, size_t>;

// Names a case by its surface and play, e.g. "1136x640_spa".
std::string surfaceAndPlay(const ::testing::TestParamInfo<SurfaceAndPlay>& info) {
    // The parameter carries an index into scenePlays() rather than the play itself, so it is
    // looked up again here.
    return nameOf(std::get<0>(info.param)) + "_" +
           tour::testName(tour::scenePlays()[std::get<1>(info.param)]);
}

class ControlsOnScreen : public ::testing::TestWithParam<SurfaceAndPlay> {};

// The play calls back at each state it stops at, and the controls are measured there, while that
// state is on the screen. Failures do not end the play, so one run reports every control that is
// cut off.
TEST_P(ControlsOnScreen, EachShowsAtLeast45PointsEachWay) {
    const Surface surface = std::get<0>(GetParam());
    const tour::ScenePlay& play = tour::scenePlays()[std::get<1>(GetParam())];
    GameHarness game(on(surface));
    tour::arrive(game, play);
    // Without this count a play that never called back, or showed no control, would pass with
    // nothing checked.
    int looked = 0;
    play.play(game, [&](const std::string& state) {
        for (const Shown& s : mustShow(game)) {
            ++looked;
            const Rect part = shownPart(s.box);
            EXPECT_TRUE(part.size.width >= kLeastShown && part.size.height >= kLeastShown)
                << nameOf(surface) << ", " << play.name << ", " << state << ": " << s.name
                << " shows " << part.size.width << " x " << part.size.height << " of its box at ("
                << s.box.minX() << ", " << s.box.minY() << ") " << s.box.size.width << " x "
                << s.box.size.height;
        }
    });
    EXPECT_GT(looked, 0) << "the play stopped at no state with a control";
}

// Crosses every surface with every play. The upper end comes from scenePlays() itself, so a play
// added there gets its cases without a change here.
INSTANTIATE_TEST_SUITE_P(EverySurface, ControlsOnScreen,
                         ::testing::Combine(::testing::ValuesIn(kSurfaces),
                                            ::testing::Range(size_t(0), tour::scenePlays().size())),
                         surfaceAndPlay);

// A full-screen picture or background that leaves a strip shows the frame's black through.
class EdgesCovered : public ::testing::TestWithParam<SurfaceAndPlay> {};

// Pixels are four bytes each, stored row after row. Only exact black in red, green and blue
// counts, and the fourth byte is ignored.
int blackInColumn(const engine::Image& frame, int column) {
    int black = 0;
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* p = &frame.pixels[(size_t(y) * size_t(frame.width) + size_t(column)) * 4];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++black;
    }
    return black;
}

// Looks at the two outermost columns on the left and on the right. Fewer than a twentieth of a
// column may be black, which leaves room for black in the artwork: in a frame 768 high the limit
// is 768 / 20 = 38, so 37 pixels pass.
TEST_P(EdgesCovered, NoStripOfTheScreenIsLeftBare) {
    const Surface surface = std::get<0>(GetParam());
    const tour::ScenePlay& play = tour::scenePlays()[std::get<1>(GetParam())];
    GameHarness game(on(surface));
    tour::arrive(game, play);
    play.play(game, [&](const std::string& state) {
        const engine::Image frame = engine::Director::instance().captureFrame();
        for (int column : {0, 1, frame.width - 2, frame.width - 1})
            EXPECT_LT(blackInColumn(frame, column), frame.height / 20)
                << nameOf(surface) << ", " << play.name << ", " << state << ": column " << column;
    });
}

const Surface kWideSurfaces[] = {{1136, 640}, {1334, 750}, {640, 1136}, {1024, 768}};

INSTANTIATE_TEST_SUITE_P(WideAndTablet, EdgesCovered,
                         ::testing::Combine(::testing::ValuesIn(kWideSurfaces),
                                            ::testing::Range(size_t(0), tour::scenePlays().size())),
                         surfaceAndPlay);

// The iris closed over a scene change covers the whole screen.
TEST(EdgesCovered, TheClosedIrisCoversTheWideScreen) {
    // A plain test may share the name EdgesCovered because the parameterised cases run under the
    // prefix WideAndTablet/. A filter for EdgesCovered.* alone therefore selects just this one.
    GameHarness game(on({1136, 640}));
    game.advance(3);
    tour::press(game, game.findSprite("play_button.png"));
    game.advance(0.45);  // the ring is nearly closed
    const engine::Image frame = engine::Director::instance().captureFrame();
    // Stops the test on any other width, since column 1111 below has to be the last one in the
    // frame.
    ASSERT_EQ(frame.width, 1112);
    for (int column : {0, 1111}) {
        int light = 0;
        for (int y = 0; y < frame.height; ++y) {
            const uint8_t* p =
                &frame.pixels[(size_t(y) * size_t(frame.width) + size_t(column)) * 4];
            // One bright channel is enough to count as light, so a strongly coloured pixel of the
            // scene is caught while dark shades of the ring pass.
            if (p[0] > 128 || p[1] > 128 || p[2] > 128) ++light;
        }
        EXPECT_EQ(light, 0) << "column " << column << " shows the scene beside the ring";
    }
}

// ---- Pictures the game saves -----------------------------------------------------------------

// They belong to the design area, not to the screen: the stickers and their clip shape line up
// with the design wherever they are read back, and the share picture has the window's size.
TEST(SavedPictures, KeepTheirSizeAndPixelsOnTheWideScreen) {
    // Filled on the first pass and compared byte for byte on the later ones, so 1024x768 has to
    // stay first in the list.
    std::vector<uint8_t> tabletStickers, tabletClip;
    for (Surface surface : {Surface{1024, 768}, Surface{1136, 640}, Surface{640, 1136}}) {
        SCOPED_TRACE(nameOf(surface));
        GameHarness game(on(surface));
        game.advance(2.5);
        game.runScene(P2_MakeUp::scene());
        game.advance(2.1);
        P2_MakeUp* makeup = game.layer<P2_MakeUp>();
        ASSERT_NE(makeup, nullptr);
        engine::Sprite* sticker = engine::Sprite::create("Stickr_Use_ (5).png");
        sticker->setPosition(200, 450);
        makeup->blushLayer->addChild(sticker, 5);
        // The sticker has to be on the layer before this call. Both files are read straight
        // afterwards with no frame in between, so they must be complete when it returns.
        makeup->DoMasking();
        const auto stickers =
            engine::Files::instance().readFile(game.dataDir() + "/Image_Save1.png");
        const auto clip =
            engine::Files::instance().readFile(game.dataDir() + "/Image_SaveMask.png");
        // Both results are dereferenced below, so a missing file has to end the test here.
        ASSERT_TRUE(stickers && clip);
        if (tabletStickers.empty()) {
            tabletStickers = *stickers;
            tabletClip = *clip;
        }
        EXPECT_EQ(*stickers, tabletStickers);
        EXPECT_EQ(*clip, tabletClip);

        // The share button is reached through the settings panel, which is given 1.6 seconds to
        // open before the next press.
        tour::press(game, p2_setting->settingsItem());
        game.advance(1.6);
        tour::press(game, p2_setting->shareItem());
        const engine::Image shared = engine::Image::loadPngFile(game.dataDir() + "/Image_Save.png");
        // The picture keeps this size even at 1136x640, where a captured frame is 1112 wide.
        EXPECT_EQ(shared.width, 1024);
        EXPECT_EQ(shared.height, 768);
    }
}

// ---- Finishing every level on a wide phone --------------------------------------------------

const tour::ScenePlay& playOfLevel(int level) {
    // Hands out a reference into the list, so scenePlays() has to return one that lives on after
    // the call.
    for (const tour::ScenePlay& play : tour::scenePlays())
        if (play.level == level) return play;  // the first: the hidden objects won
    throw std::logic_error("no play of level " + std::to_string(level));
}

SettingPanel* panelOfLevel(int level) {
    // Built on every call so that it holds the panels' current pointers; ask only once the level's
    // scene is running. Levels run from 1 to 4 and nothing checks the range.
    SettingPanel* panels[] = {spaSetting, p2_setting, setting_hidden, Setting_dressup};
    return panels[level - 1];
}

bool showsEnough(const engine::Node* node) {
    const Rect part = shownPart(tour::touchBox(node));
    return part.size.width >= kLeastShown && part.size.height >= kLeastShown;
}

class WidePhoneLevel : public ::testing::TestWithParam<int> {};

// Walks from the title through the level menu into one level, plays it, and leaves by the button
// that pulses at its end, or by the menu button in level 4. Each leg depends on the one before, so
// a wrong screen stops the test at once.
TEST_P(WidePhoneLevel, IsFinishedThroughTheLevelMenuAndItsPulsingButton) {
    const int level = GetParam();
    GameHarness game(on({1136, 640}));
    game.advance(3);
    ASSERT_NE(game.layer<MainScreen>(), nullptr);
    tour::press(game, game.findSprite("play_button.png"));
    game.advance(2.5);
    LevelScreen* menu = game.layer<LevelScreen>();
    ASSERT_NE(menu, nullptr);
    // The carousel opens on level 1, so level 3 takes two presses and ends at index 2.
    for (int turn = 1; turn < level; ++turn) {
        tour::press(game, game.findSprite("next_button.png"));
        game.advance(1);
    }
    ASSERT_EQ(menu->carouselIndex(), level - 1);
    tour::press(game, menu->levelMenu(level)->children().front());
    game.advance(1);

    // Level n opens scenes[n - 1] and leaving it must lead to scenes[n]. Level 3, for example,
    // starts in P1_Hidden_Obj and goes on to dressup_view, and the last level returns to the level
    // menu.
    const char* const scenes[] = {"SpaView", "P2_MakeUp", "P1_Hidden_Obj", "dressup_view",
                                  "LevelScreen"};
    ASSERT_NE(game.topLayer(), nullptr);
    ASSERT_STREQ(game.topLayer()->className(), scenes[level - 1]);
    engine::Node* finish = nullptr;  // what pulses at the end: the next arrow, or done
    bool pulsed = false;
    playOfLevel(level).play(game, [&](const std::string& state) {
        // Level 4 has to be sampled during the play, in the state where its done button pulses.
        // The other levels are measured after the play has returned.
        if (level == 4 && state == "dressed") {
            finish = game.layer<dressup_view>()->doneButton();
            pulsed = finish->numberOfRunningActions() > 0 && showsEnough(finish);
        }
    });
    if (level < 4) {
        finish = panelOfLevel(level)->nextItem();
        ASSERT_TRUE(finish->isVisible());
        const float before = finish->scale();
        // A pulse shows as a change of scale between two moments. The wait must not match a whole
        // period of the pulse, or the two scales would be equal and the button would seem still.
        game.advance(0.25);
        pulsed = finish->scale() != before && showsEnough(finish);
        tour::press(game, finish);
    } else {
        dressup_view* view = game.layer<dressup_view>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(showsEnough(view->menuButton));
        tour::press(game, view->menuButton);
    }
    EXPECT_TRUE(pulsed) << "level " << level << " ends without a pulsing button on the screen";
    game.advance(1);
    ASSERT_NE(game.topLayer(), nullptr);
    EXPECT_STREQ(game.topLayer()->className(), scenes[level]);
    EXPECT_EQ(game.fingersOffTheScreen(), 0);
}

// The end of the range is excluded, so this runs levels 1 to 4.
INSTANTIATE_TEST_SUITE_P(EveryLevel, WidePhoneLevel, ::testing::Range(1, 5),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
