// The real audio backend: music and effects through SDL2_mixer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's name

namespace desktop {

class MixerAudio : public engine::Audio {
public:
    static std::unique_ptr<MixerAudio> open();  // null (and a note on stderr) without a device
    ~MixerAudio() override;

    // Music (one track; a missing or broken file plays nothing)
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }

    // Effects (ids count from 1 whether or not a channel was free, as the recorder's do)
    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

private:
    MixerAudio() = default;
    Mix_Chunk* chunk(const std::string& file);  // loaded once; null when it cannot be read

    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    bool musicPlaying_ = false, musicPaused_ = false;
    std::vector<unsigned> channelEffect_;  // the effect id each channel last played
    unsigned nextId_ = 1;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace desktop
