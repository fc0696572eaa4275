// Background music and sound effects, behind a backend (real device or recorder).
#pragma once

#include <string>
#include <vector>

#include "engine/service.h"

namespace engine {

// A service (instance, install); the default backend is a silent RecordingAudio.
class Audio : public Service<Audio> {
public:
    virtual ~Audio() = default;

    // Music
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0..1
    virtual float backgroundMusicVolume() const = 0;

    // Effects (ids are never 0)
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual float effectsVolume() const = 0;
};

enum class AudioEventKind {
    MusicPlayed,
    MusicStopped,
    MusicPaused,
    MusicResumed,
    MusicVolume,
    EffectPlayed,
    EffectStopped,
    AllEffectsStopped,
    AllEffectsPaused,
    AllEffectsResumed,
    EffectsVolume
};

struct AudioEvent {
    AudioEventKind kind;
    std::string file;  // played files
    unsigned id = 0;   // effect ids
    float volume = 0;  // volumes
    bool loop = false;
};

// Plays nothing; keeps the latest calls for tests. The history is bounded because this is also
// the backend of every run without a sound device, however long it plays.
class RecordingAudio : public Audio {
public:
    static constexpr size_t kHistory = 10000;  // at least this many of the latest calls are kept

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

    const std::vector<AudioEvent>& events() const { return events_; }  // at most 2 x kHistory
    std::vector<std::string> effectsPlayed() const;                    // file names in order
    void clear() { events_.clear(); }

private:
    void record(AudioEvent e);

    std::vector<AudioEvent> events_;
    unsigned nextId_ = 1;
    bool musicPlaying_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace engine
