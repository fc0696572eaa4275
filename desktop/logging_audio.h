// Passes every audio call on to a backend and writes it to the log under the tag "audio".
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/audio.h"

namespace desktop {

inline constexpr const char* kAudioTag = "audio";

class LoggingAudio : public engine::Audio {
public:
    explicit LoggingAudio(std::unique_ptr<engine::Audio> backend);

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override;

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override;

private:
    // Once a name, the same with or without a device: a missing file, or one that is no MP3.
    void noteIfUnplayable(const std::string& file);

    std::unique_ptr<engine::Audio> backend_;
    std::set<std::string> checked_;
};

}  // namespace desktop
