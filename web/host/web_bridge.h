// What the web host asks of its page: the JavaScript side (web/site/host.js) answers each
// call. The functions are plain C so that the page's code is the only other half.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// Log text as written ("[tag] line\n"), in pieces that may split or join lines.
void pageLogText(const char* text, size_t size);

// Sound
void pagePlayMusic(const char* file, int loop);
void pageStopMusic();
void pagePauseMusic(int paused);
void pageMusicVolume(float volume);
void pagePlayEffect(const char* file, int loop, unsigned id);
void pageStopEffect(unsigned id);  // 0: every effect
void pagePauseEffects(int paused);
void pageEffectsVolume(float volume);

// The host app's features, shown plainly
void pageMoreGamesButton(int shown);
void pageHomeScreenPopup(int shown);
void pageFullScreenAd();
void pageShareSheet(const char* picturePath);  // behind a parental gate
void pageMessage(const char* title, const char* message);
void pageLeaveRequested();  // the game has nothing to go back to: the next back leaves

// Storage: a file in the writable directory was written
void pageFileWritten(const char* path);
}
