/*
 * Drives menus with simulated touches and compares the list of events they leave behind. A touch
 * helper queues one event and ticks the director; the menu either claims the touch, and its items
 * write down selection and firing, or lets it through to a probe layer beneath that writes to the
 * same list. One list for both shows the order of events as well as who received them. The image
 * item at the end is tested alone, without a scene.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/menu.h"

using namespace engine;
using core_test::CoreTest;
using core_test::ProbeLayer;
using Events = std::vector<std::string>;

namespace {

constexpr Vec2 kCentre(512, 384);

// A picture-less item of a given size that writes its callback and state changes down.
class ProbeItem : public MenuItem {
public:
    // The callback holds the item by raw pointer and so adds no reference to it. The event list is
    // held by reference too and must outlive the item.
    static ProbeItem* create(Events& events, std::string name, Size size) {
        auto* item = new ProbeItem(events, std::move(name));
        item->initWithCallback([item](MenuItem*) { item->events_.push_back(item->name_); });
        item->setContentSize(size);
        return autoreleased(item);
    }
    // Notes the name with a plus, and unselected() with a minus, so a bare name in the list means
    // that the item fired.
    void selected() override {
        MenuItem::selected();
        events_.push_back(name_ + "+");
    }
    void unselected() override {
        MenuItem::unselected();
        events_.push_back(name_ + "-");
    }

private:
    ProbeItem(Events& events, std::string name) : events_(events), name_(std::move(name)) {}
    Events& events_;
    std::string name_;
};

class MenuTest : public CoreTest {
protected:
    // Two 100 x 100 items side by side around the screen centre, over a standard layer.
    void SetUp() override {
        // Must come first, as it creates the scene that the layer and the menu are added to.
        CoreTest::SetUp();
        // Added before the menu, so the menu is asked first and this layer receives only what the
        // menu does not claim.
        below = addProbe("below");
        left = ProbeItem::create(events, "left", Size(100, 100));
        right = ProbeItem::create(events, "right", Size(100, 100));
        left->setPosition(-60, 0);
        right->setPosition(60, 0);
        menu = Menu::create({left, right});
        scene->addChild(menu);
    }

    ProbeLayer* below = nullptr;
    ProbeItem* left = nullptr;
    ProbeItem* right = nullptr;
    Menu* menu = nullptr;
    // Screen points of the item centres, (452, 384) and (572, 384). The items reach 50 to each
    // side, which leaves a gap of 20 between them.
    const Vec2 onLeft = kCentre + Vec2(-60, 0);
    const Vec2 onRight = kCentre + Vec2(60, 0);
};

}  // namespace

TEST_F(MenuTest, ANewMenuSitsAtTheScreenCentreWhateverItsAnchor) {
    EXPECT_EQ(menu->position(), kCentre);
    EXPECT_TRUE(menu->isTouchEnabled());
    EXPECT_EQ(menu->state(), MenuState::Waiting);
    menu->setAnchorPoint(Vec2(0, 0));
    // The item's own centre still maps to the same screen point, so the changed anchor has not
    // shifted the menu's content.
    EXPECT_EQ(left->convertToWorldSpace(Vec2(50, 50)), onLeft);
}

TEST_F(MenuTest, ATapFiresOnReleaseAndIsSwallowed) {
    touch(TouchPhase::Began, onLeft);
    EXPECT_EQ(events, (Events{"left+"}));
    EXPECT_EQ(menu->state(), MenuState::TrackingTouch);
    EXPECT_EQ(menu->selectedItem(), left);
    touch(TouchPhase::Ended, onLeft);
    // The item is unselected before its callback runs. No entry from the layer beneath appears, so
    // the touch went no further.
    EXPECT_EQ(events, (Events{"left+", "left-", "left"}));
    EXPECT_EQ(menu->state(), MenuState::Waiting);
}

TEST_F(MenuTest, ATouchBesideTheItemsPassesThrough) {
    tap(kCentre + Vec2(0, 200));
    EXPECT_EQ(events, (Events{"below:began:1", "below:ended:1"}));
}

TEST_F(MenuTest, ClaimsAreRefusedByHiddenOrDisabledMenusAndItems) {
    struct Case {
        const char* what;
        std::function<void(Menu* menu, MenuItem* item, Scene* scene)> apply;
    };
    // Each change makes the left item unable to take the touch, which must then reach the layer
    // beneath as if no menu were there.
    const Case cases[] = {
        {"menu disabled", [](Menu* menu, MenuItem*, Scene*) { menu->setEnabled(false); }},
        {"menu hidden", [](Menu* menu, MenuItem*, Scene*) { menu->setVisible(false); }},
        {"item disabled", [](Menu*, MenuItem* item, Scene*) { item->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItem* item, Scene*) { item->setVisible(false); }},
        {"item at scale 0", [](Menu*, MenuItem* item, Scene*) { item->setScaleX(0); }},
        {"grandparent hidden",
         [](Menu* menu, MenuItem*, Scene* scene) {
             // The menu and its direct parent stay visible here, so the refusal has to come from
             // looking further up the tree.
             Node* panel = Node::create();
             Node* grandparent = Node::create();
             grandparent->addChild(panel);
             scene->addChild(grandparent);
             menu->removeFromParent(false);
             panel->addChild(menu);
             grandparent->setVisible(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the fixture by hand to give each case a fresh scene. The list is cleared after
        // the old scene has ended, so nothing noted on the way out remains, and SetUp points menu,
        // left and scene at the new objects.
        TearDown();
        events.clear();
        SetUp();
        c.apply(menu, left, scene);
        tap(onLeft);
        EXPECT_EQ(events, (Events{"below:began:1", "below:ended:1"}));
    }
}

TEST_F(MenuTest, MovingBetweenItemsSelectsTheOneUnderTheFinger) {
    touch(TouchPhase::Began, onLeft);
    // Still on the same item, so this move adds nothing to the list.
    touch(TouchPhase::Moved, onLeft + Vec2(5, 0));
    touch(TouchPhase::Moved, onRight);
    touch(TouchPhase::Moved, kCentre + Vec2(0, 300));
    touch(TouchPhase::Moved, onRight);
    touch(TouchPhase::Ended, onRight);
    EXPECT_EQ(events, (Events{"left+", "left-", "right+", "right-", "right+", "right-", "right"}));
}

TEST_F(MenuTest, ReleasingOffEveryItemFiresNothing) {
    touch(TouchPhase::Began, onLeft);
    touch(TouchPhase::Moved, kCentre + Vec2(0, 300));
    touch(TouchPhase::Ended, kCentre + Vec2(0, 300));
    EXPECT_EQ(events, (Events{"left+", "left-"}));
    EXPECT_EQ(menu->state(), MenuState::Waiting);
}

TEST_F(MenuTest, ACancelledTouchUnselectsWithoutFiring) {
    touch(TouchPhase::Began, onRight);
    touch(TouchPhase::Cancelled, onRight);
    EXPECT_EQ(events, (Events{"right+", "right-"}));
}

TEST_F(MenuTest, TheFirstVisibleEnabledItemInChildOrderWins) {
    // Covers both other items, so the order in which the children are asked decides who gets the
    // tap.
    ProbeItem* cover = ProbeItem::create(events, "cover", Size(300, 300));
    menu->addChild(cover);  // arrives last: asked last
    tap(onLeft);
    EXPECT_EQ(events, (Events{"left+", "left-", "left"}));
    events.clear();
    // A lower order puts the cover ahead of its siblings, and now it takes the tap.
    menu->reorderChild(cover, -1);
    tap(onLeft);
    EXPECT_EQ(events, (Events{"cover+", "cover-", "cover"}));
}

TEST_F(MenuTest, AnItemIsHitInItsOwnRotatedSpace) {
    ProbeItem* bar = ProbeItem::create(events, "bar", Size(200, 20));
    bar->setPosition(0, 200);
    // Turned by 90 degrees, the bar reaches 100 up and down from its centre but only 10 to each
    // side. The tap 80 to the right therefore misses, and the one 80 above hits.
    bar->setRotation(90);
    menu->addChild(bar);
    tap(kCentre + Vec2(80, 200));  // inside the unrotated bar, outside the turned one
    tap(kCentre + Vec2(0, 280));
    EXPECT_EQ(events, (Events{"below:began:1", "below:ended:1", "bar+", "bar-", "bar"}));
}

// Between menus the later one wins, the reverse of the order among the items of one menu.
TEST_F(MenuTest, AMenuAddedLaterIsAskedFirst) {
    ProbeItem* over = ProbeItem::create(events, "over", Size(100, 100));
    over->setPosition(-60, 0);
    scene->addChild(Menu::create({over}));
    tap(onLeft);
    EXPECT_EQ(events, (Events{"over+", "over-", "over"}));
}

TEST_F(MenuTest, ACallbackMayRemoveItsMenu) {
    // Replaces the callback that notes the name, so the list shows "removing" where "left" would
    // stand. The second tap finds no menu and reaches the layer beneath.
    left->setCallback([this](MenuItem*) {
        events.push_back("removing");
        menu->removeFromParent();
    });
    tap(onLeft);
    tap(onLeft);
    EXPECT_EQ(events, (Events{"left+", "left-", "removing", "below:began:1", "below:ended:1"}));
}

TEST_F(MenuTest, LeavingTheSceneWhilePressedUnselects) {
    touch(TouchPhase::Began, onLeft);
    // No touch event follows, so leaving the scene must itself unselect the item and end the
    // tracking.
    menu->removeFromParent();
    EXPECT_EQ(events, (Events{"left+", "left-"}));
    EXPECT_EQ(menu->state(), MenuState::Waiting);
}

TEST_F(MenuTest, OpacityPassesOnToTheItems) {
    menu->setOpacity(100);
    EXPECT_EQ(left->opacity(), 100);
    EXPECT_EQ(right->opacity(), 100);
}

TEST_F(MenuTest, ItemsAlignInARowOrAColumnAroundTheMenuOrigin) {
    // Scaled sizes count: the row is 100 + 10 + 200 = 310 wide and starts at -155, which puts the
    // centres at -155 + 50 = -105 and -155 + 110 + 100 = 55. The column uses the same numbers from
    // the top down, at 105 and -55.
    right->setScale(2);
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(left->position(), Vec2(-105, 0));
    EXPECT_EQ(right->position(), Vec2(55, 0));
    menu->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(left->position(), Vec2(0, 105));
    EXPECT_EQ(right->position(), Vec2(0, -55));
}

TEST(MenuItemImage, ShowsThePictureOfItsState) {
    RefPtr<Texture> normalPicture(Texture::create(30, 20));
    RefPtr<Texture> otherPicture(Texture::create(10, 10));
    Sprite* normal = Sprite::createWithTexture(normalPicture.get());
    Sprite* selected = Sprite::createWithTexture(otherPicture.get());
    Sprite* disabled = Sprite::createWithTexture(otherPicture.get());
    int fired = 0;
    RefPtr<MenuItemImage> item(
        MenuItemImage::create(normal, selected, [&](MenuItem*) { ++fired; }));
    item->setDisabledImage(disabled);
    // The item takes its size from the normal picture, not from the 10 x 10 ones.
    EXPECT_EQ(item->contentSize(), Size(30, 20));
    // Reads the visibility of the normal, selected and disabled pictures in that order; exactly
    // one should be true in the states checked below.
    auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), selected->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->selected();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    item->activate();
    EXPECT_EQ(fired, 0) << "a disabled item does not fire";
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(fired, 1);

    item->setOpacity(40);
    EXPECT_EQ(normal->opacity(), 40);
    // The disabled picture is hidden at this point but takes the opacity all the same.
    EXPECT_EQ(disabled->opacity(), 40);

    // Without a selected picture the pressed item keeps showing its normal one.
    item->setSelectedImage(nullptr);
    item->selected();
    EXPECT_TRUE(normal->isVisible());
}
