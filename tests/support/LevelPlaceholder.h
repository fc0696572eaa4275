// Stands in for an activity that is not built yet: names its level, carries the settings
// panel, and the back key returns to the level menu.
#pragma once

#include "engine/scene.h"
#include "shell/ActivityLayer.h"

class SettingPanel;

class LevelPlaceholder : public ActivityLayer {
public:
    static engine::Scene* scene(int level);
    static LevelPlaceholder* create(int level);
    bool init() override;

    void entrySound();
    void ScaleMyView();
    void keyBackClicked() override;
    int level() const { return level_; }
    SettingPanel* panel() const { return panel_; }
    const char* className() const override { return "LevelPlaceholder"; }

private:
    int level_ = 1;
    SettingPanel* panel_ = nullptr;
};
