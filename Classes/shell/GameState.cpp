/*
 * Defines the globals through which the scenes share progress, device facts, language, popups and
 * the current look. The start values stand twice, in the definitions and in
 * restoreInitialGameState(), so a changed default has to be changed in both places. The look is
 * the exception in that function: it goes through resetLook(), which serves on its own as well.
 */
#include "shell/GameState.h"

int RunningView = 1;
int manage_level = 1;

bool sound_flag = true;
bool sound_flag_bg = true;

engine::Size My_ScreenSize(0, 0);
bool isIphone = false;
bool isIphone5 = false;
int I5_Width = 0;
int I5_Height = 0;
// 100 is the neutral value: ScaleMyView_Init() divides by 100, so it gives a vertical scale of 1.
std::atomic<float> ScalePixels{100.0f};
std::atomic<bool> IsScaleWithAnimation{false};

int LanguageID = 10;
bool isMainScreen = false;
bool isOpenMultiLanguage = false;
LanguageSelection* Multi = nullptr;
LanguageSelection* language = nullptr;

int Menu_Open_Close = 0;
ParticleSetup* playPratrticle = nullptr;
ParticleSetup* Pratrticle = nullptr;
SettingPanel* spaSetting = nullptr;
SettingPanel* p2_setting = nullptr;
ParticleSetup* P2_parti = nullptr;
HintAnimation* P2_hint = nullptr;
SettingPanel* setting_hidden = nullptr;
ParticleSetup* obj_particle = nullptr;
SettingPanel* Setting_dressup = nullptr;
ParticleSetup* particleDressup = nullptr;
bool isMaskedCerated = false;

int lips = 1;
int eyebrow = 1;
int eyelash = 1;
int eyeshadow = 0;
int eyeshadow2 = 0;
int glow = 0;
int hair = 0;
int Dress = 0;
int Shoes = 0;
int Necklace = 0;

void resetLook() {
    hair = Necklace = Shoes = Dress = 0;
    lips = eyebrow = eyelash = 1;
    eyeshadow = glow = 0;
}

void restoreInitialGameState() {
    RunningView = 1;
    manage_level = 1;
    sound_flag = sound_flag_bg = true;
    My_ScreenSize = engine::Size(0, 0);
    isIphone = isIphone5 = false;
    I5_Width = I5_Height = 0;
    ScalePixels.store(100.0f);
    IsScaleWithAnimation.store(false);
    LanguageID = 10;
    isMainScreen = isOpenMultiLanguage = false;
    Multi = language = nullptr;
    Menu_Open_Close = 0;
    // Clearing the pointers does not free the layers they named, because these globals own
    // nothing.
    playPratrticle = Pratrticle = P2_parti = obj_particle = particleDressup = nullptr;
    spaSetting = p2_setting = setting_hidden = Setting_dressup = nullptr;
    P2_hint = nullptr;
    isMaskedCerated = false;
    resetLook();
    // resetLook() leaves eyeshadow2 alone, so it needs its own line here.
    eyeshadow2 = 0;
}
