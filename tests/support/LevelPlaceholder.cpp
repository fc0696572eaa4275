/*
 * Builds a layer with a background, a title naming its level, and a settings panel, and gives way
 * to the level menu through an iris transition when back is pressed. The back key starts to count
 * once entrySound has run, which init schedules two seconds ahead.
 */
#include "LevelPlaceholder.h"

#include <string>

#include "engine/label.h"
#include "engine/sprite.h"
#include "front/LevelScreen.h"
#include "front/SettingPanel.h"
#include "shell/GameState.h"
#include "shell/IrisTransition.h"
#include "shell/ScreenMetrics.h"

using namespace engine;

Scene* LevelPlaceholder::scene(int level) {
    Scene* scene = Scene::create();
    scene->addChild(create(level));
    return scene;
}

LevelPlaceholder* LevelPlaceholder::create(int level) {
    auto* layer = new LevelPlaceholder();
    // Set before autoreleased is handed init, because init copies level_ into RunningView and
    // prints it in the title.
    layer->level_ = level;
    return autoreleased(layer, &LevelPlaceholder::init);
}

bool LevelPlaceholder::init() {
    if (!Layer::init()) return false;
    RunningView = level_;

    Sprite* background = Sprite::create("background_level.png");
    background->setPosition(designPoint(512, 385));
    setFullScreenScale(background);
    addChild(background, 0);

    Label* title = Label::create("Level " + std::to_string(level_) + " is on its way", "Arial", 48);
    title->setColor(Color3B{120, 60, 140});
    title->setPosition(designPoint(512, 420));
    addChild(title, 1);

    panel_ = SettingPanel::create();
    addChild(panel_, 1000);

    schedule("ScaleMyView", [this](float) { ScaleMyView(); });
    ScaleMyView_Init(this);
    scheduleOnce(
        "entrySound", [this](float) { entrySound(); }, 2.0f);
    return true;
}

void LevelPlaceholder::entrySound() {
    setKeypadEnabled(true);
}

void LevelPlaceholder::ScaleMyView() {
    ::ScaleMyView(this);
}

void LevelPlaceholder::keyBackClicked() {
    // Keys go off before the scene change is requested, so a repeated back press does not ask for
    // a second one.
    setKeypadEnabled(false);
    replaceSceneWithIris(LevelScreen::scene(), 0.5f);
}
