/*
 * Passes sound requests on to the page and keeps here what the engine asks back: the music flags
 * and the volumes. The page reports nothing in return, so a track that ends by itself still counts
 * as playing until it is stopped.
 */
#include "web_audio.h"

#include <algorithm>

#include "web_bridge.h"

namespace web {

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicPlaying_ = true;
    musicPaused_ = false;
    pagePlayMusic(file.c_str(), loop);
}

void WebAudio::stopBackgroundMusic() {
    musicPlaying_ = musicPaused_ = false;
    pageStopMusic();
}

void WebAudio::pauseBackgroundMusic() {
    musicPaused_ = true;
    pagePauseMusic(1);
}

void WebAudio::resumeBackgroundMusic() {
    musicPaused_ = false;
    pagePauseMusic(0);
}

void WebAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    pageMusicVolume(musicVolume_);
}

unsigned WebAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_;
    // After 4294967295 the count restarts at 1, since stopEffect ignores 0 and the page takes 0 as
    // every effect.
    nextId_ = nextId_ == ~0u ? 1 : nextId_ + 1;  // 0 is never an id
    pagePlayEffect(file.c_str(), loop, id);
    return id;
}

void WebAudio::stopEffect(unsigned id) {
    if (id != 0) pageStopEffect(id);
}

void WebAudio::stopAllEffects() {
    pageStopEffect(0);
}

void WebAudio::pauseAllEffects() {
    pagePauseEffects(1);
}

void WebAudio::resumeAllEffects() {
    pagePauseEffects(0);
}

void WebAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    pageEffectsVolume(effectsVolume_);
}

}  // namespace web
