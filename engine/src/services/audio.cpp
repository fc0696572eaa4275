/*
 * Supplies the default audio backend, which plays nothing and records the requests it gets. Calls
 * update the music and volume state where they affect it, then pass an event to record, which
 * keeps a bounded history.
 */
#include "engine/audio.h"

#include <algorithm>

#include "services/service_slot.h"

namespace engine {

namespace {

// A volume of 1.5 is stored and recorded as 1, and -0.2 as 0.
float clampVolume(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

AudioEvent event(AudioEventKind kind, std::string file = {}, unsigned id = 0, float volume = 0,
                 bool loop = false) {
    return AudioEvent{kind, std::move(file), id, volume, loop};
}

}  // namespace

// Has to stand before the instantiation below, since a specialisation must be declared before the
// first use that would instantiate it.
template <>
struct DefaultBackend<Audio> {
    using type = RecordingAudio;
};
template class Service<Audio>;

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicPlaying_ = true;
    musicPaused_ = false;
    record(event(AudioEventKind::MusicPlayed, file, 0, 0, loop));
}

void RecordingAudio::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    record(event(AudioEventKind::MusicStopped));
}

void RecordingAudio::pauseBackgroundMusic() {
    // A pause with no music playing leaves the flag false, but the request is recorded all the
    // same.
    if (musicPlaying_) musicPaused_ = true;
    record(event(AudioEventKind::MusicPaused));
}

void RecordingAudio::resumeBackgroundMusic() {
    musicPaused_ = false;
    record(event(AudioEventKind::MusicResumed));
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record(event(AudioEventKind::MusicVolume, {}, 0, musicVolume_));
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_;
    // The largest unsigned value is followed by 1, so ids can repeat after a full round.
    nextId_ = nextId_ == ~0u ? 1 : nextId_ + 1;  // 0 is never an id
    record(event(AudioEventKind::EffectPlayed, file, id, 0, loop));
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    record(event(AudioEventKind::EffectStopped, {}, id));
}

void RecordingAudio::stopAllEffects() {
    record(event(AudioEventKind::AllEffectsStopped));
}
void RecordingAudio::pauseAllEffects() {
    record(event(AudioEventKind::AllEffectsPaused));
}
void RecordingAudio::resumeAllEffects() {
    record(event(AudioEventKind::AllEffectsResumed));
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record(event(AudioEventKind::EffectsVolume, {}, 0, effectsVolume_));
}

// The oldest half goes at twice the history, so a call costs the same on average however many came.
void RecordingAudio::record(AudioEvent e) {
    // If kHistory were 100, the 201st event would drop the oldest 100 and leave 101 stored, so the
    // list stays within 200.
    if (events_.size() == 2 * kHistory) events_.erase(events_.begin(), events_.begin() + kHistory);
    events_.push_back(std::move(e));
}

// Lists files in playing order, repeats included, but only as far back as the kept history
// reaches.
std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> files;
    for (const AudioEvent& e : events_) {
        if (e.kind == AudioEventKind::EffectPlayed) files.push_back(e.file);
    }
    return files;
}

}  // namespace engine
