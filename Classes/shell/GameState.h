// The process-wide game state: the only state that outlives a scene.
#pragma once

#include <atomic>

#include "engine/geometry.h"

inline constexpr const char* kLogTag = "game";  // tag of the game's diagnostic lines

class LanguageSelection;
class ParticleSetup;
class HintAnimation;
class SettingPanel;

// Navigation and progress
extern int RunningView;   // 1 spa, 2 makeup, 3 hidden objects, 4 dress-up
extern int manage_level;  // the level the level menu centres when it opens next

// Audio switches
extern bool sound_flag;     // voice and effects
extern bool sound_flag_bg;  // background music

// Screen and device
extern engine::Size My_ScreenSize;
extern bool isIphone;
extern bool isIphone5;
extern int I5_Width;
extern int I5_Height;
// Written by the host from any thread: value first, then the flag (release); read with acquire.
extern std::atomic<float> ScalePixels;
extern std::atomic<bool> IsScaleWithAnimation;

// Language and popups
extern int LanguageID;
extern bool isMainScreen;
extern bool isOpenMultiLanguage;
extern LanguageSelection* Multi;     // popup over the title screen
extern LanguageSelection* language;  // popup over the level menu

// Settings panel and per-scene layers (non-owning, valid only inside their own scene)
extern int Menu_Open_Close;  // 1 closed, 2 open
extern ParticleSetup* playPratrticle;
extern ParticleSetup* Pratrticle;
extern SettingPanel* spaSetting;
extern SettingPanel* p2_setting;
extern ParticleSetup* P2_parti;
extern HintAnimation* P2_hint;
extern SettingPanel* setting_hidden;
extern ParticleSetup* obj_particle;
extern SettingPanel* Setting_dressup;
extern ParticleSetup* particleDressup;
extern bool isMaskedCerated;

// The look carried from activity to activity (variant numbers; 0 = none where allowed)
extern int lips;
extern int eyebrow;
extern int eyelash;
extern int eyeshadow;
extern int eyeshadow2;
extern int glow;
extern int hair;
extern int Dress;
extern int Shoes;
extern int Necklace;

// Writes the reset look: no hair, necklace, shoes, dress, shadow or blusher; first lips,
// brows and lashes. eyeshadow2 is kept.
void resetLook();

// Puts every global back to its value at library load (a fresh process, for test harnesses).
void restoreInitialGameState();
