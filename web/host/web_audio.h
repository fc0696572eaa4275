// Sound through the page's Web Audio: music and effects by resource name, ids counted
// from 1 as every backend counts them, so logs agree across hosts.
#pragma once

#include <string>

#include "engine/audio.h"

namespace web {

class WebAudio : public engine::Audio {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

private:
    unsigned nextId_ = 1;
    bool musicPlaying_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace web
