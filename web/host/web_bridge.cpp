/*
 * Gives the bridge's C functions JavaScript bodies that call the page's object, with sound and
 * features in objects of their own below it. A string arrives as a pointer into the module's
 * memory and is decoded before the page sees it; int flags become booleans through !!.
 */
#include "web_bridge.h"

#include <emscripten.h>

// Module.page is set by the page before the game starts.
EM_JS(void, pageLogText, (const char* text, size_t size),
      { Module.page.logText(UTF8ToString(text, size)); });

// Decoding makes a JavaScript string, so the page may keep the name after the caller's buffer is
// gone.
EM_JS(void, pagePlayMusic, (const char* file, int loop),
      { Module.page.audio.playMusic(UTF8ToString(file), !!loop); });
EM_JS(void, pageStopMusic, (), { Module.page.audio.stopMusic(); });
EM_JS(void, pagePauseMusic, (int paused), { Module.page.audio.pauseMusic(!!paused); });
EM_JS(void, pageMusicVolume, (float volume), { Module.page.audio.musicVolume(volume); });
// The caller picks the id, so pageStopEffect can name this sound later without an answer from the
// page.
EM_JS(void, pagePlayEffect, (const char* file, int loop, unsigned id),
      { Module.page.audio.playEffect(UTF8ToString(file), !!loop, id); });
EM_JS(void, pageStopEffect, (unsigned id), { Module.page.audio.stopEffect(id); });
EM_JS(void, pagePauseEffects, (int paused), { Module.page.audio.pauseEffects(!!paused); });
EM_JS(void, pageEffectsVolume, (float volume), { Module.page.audio.effectsVolume(volume); });

EM_JS(void, pageMoreGamesButton, (int shown), { Module.page.features.moreGames(!!shown); });
EM_JS(void, pageHomeScreenPopup, (int shown), { Module.page.features.homePopup(!!shown); });
EM_JS(void, pageFullScreenAd, (), { Module.page.features.fullScreenAd(); });
EM_JS(void, pageShareSheet, (const char* path),
      { Module.page.features.share(UTF8ToString(path)); });
EM_JS(void, pageMessage, (const char* title, const char* message),
      { Module.page.features.message(UTF8ToString(title), UTF8ToString(message)); });
EM_JS(void, pageLeaveRequested, (), { Module.page.leaveRequested(); });

EM_JS(void, pageFileWritten, (const char* path), { Module.page.fileWritten(UTF8ToString(path)); });
