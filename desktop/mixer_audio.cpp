/*
 * Plays music and effects through SDL_mixer, with one music track and a fixed set of effect
 * channels. Callers know effects by ids, and a table records which id last started on each
 * channel. Music state is kept in flags here, joined by an atomic one that the mixer's callback
 * sets when a track ends. A sound that cannot be loaded or placed is silently skipped.
 */
#include "mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "engine/files.h"

namespace desktop {
namespace {

constexpr int kChannels = 32;

// Set on the audio thread when the track ends by itself (or is halted).
std::atomic<bool> musicEnded{false};

void noteMusicEnded() {
    musicEnded = true;
}

int mixerVolume(float volume) {
    // With the mixer's maximum of 128, 0.5 gives 64 and 0.3 gives 38.
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::string resourcePath(const std::string& file) {
    return engine::Files::instance().fullPathForResource(file);
}

}  // namespace

// Returns null when there is no usable device, after undoing the steps already taken.
std::unique_ptr<MixerAudio> MixerAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "moonbloom: no audio device (%s); playing silently\n", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "moonbloom: cannot open the audio device (%s); playing silently\n",
                     Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    // Sized by the count the mixer actually allocated; 0 marks a channel that has played nothing.
    audio->channelEffect_.assign(size_t(Mix_AllocateChannels(kChannels)), 0);
    Mix_HookMusicFinished(noteMusicEnded);
    return audio;
}

MixerAudio::~MixerAudio() {
    // Unhooked first, so halting the music below does not call back.
    Mix_HookMusicFinished(nullptr);
    // Channels and music are halted before their data is freed, and all data is freed before the
    // device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    auto found = chunks_.find(file);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* loaded = Mix_LoadWAV(resourcePath(file).c_str());
    // A failed load is stored as null too, so the file is not tried again.
    chunks_[file] = loaded;
    return loaded;
}

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    stopBackgroundMusic();
    music_ = Mix_LoadMUS(resourcePath(file).c_str());
    musicPlaying_ = true;
    // Cleared after the stop above, whose halt can itself set it through the callback.
    musicEnded = false;
    if (music_) {
        Mix_VolumeMusic(mixerVolume(musicVolume_));
        // Music counts plays, so 1 is once; effects count repeats, so there 0 is once. For both,
        // -1 loops forever.
        Mix_PlayMusic(music_, loop ? -1 : 1);
    }
}

void MixerAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPlaying_ = false;
    musicPaused_ = false;
}

void MixerAudio::pauseBackgroundMusic() {
    Mix_PauseMusic();
    musicPaused_ = musicPlaying_;
}

void MixerAudio::resumeBackgroundMusic() {
    Mix_ResumeMusic();
    musicPaused_ = false;
}

bool MixerAudio::isBackgroundMusicPlaying() const {
    return musicPlaying_ && !musicPaused_ && !musicEnded;
}

void MixerAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

unsigned MixerAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_;
    // Wraps from the largest value to 1, since 0 means no effect.
    nextId_ = nextId_ == ~0u ? 1 : nextId_ + 1;
    if (Mix_Chunk* sound = chunk(file)) {
        // -1 takes a free channel; if there is none, the sound is dropped but the caller still
        // gets an id.
        const int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
        if (channel >= 0 && size_t(channel) < channelEffect_.size()) {
            Mix_Volume(channel, mixerVolume(effectsVolume_));
            channelEffect_[size_t(channel)] = id;
        }
    }
    return id;
}

void MixerAudio::stopEffect(unsigned id) {
    for (size_t channel = 0; channel < channelEffect_.size(); ++channel) {
        // Ids stay in the table after their sound ends, so only a channel still playing is halted.
        if (channelEffect_[channel] == id && Mix_Playing(int(channel)))
            Mix_HaltChannel(int(channel));
    }
}

void MixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void MixerAudio::pauseAllEffects() {
    Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    Mix_Resume(-1);
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace desktop
