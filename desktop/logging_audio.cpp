/*
 * A decorator around another audio backend: calls that change something are logged and then
 * forwarded, while the getters are forwarded without a log line. Starting music or an effect also
 * checks its file, so a bad sound shows in the log whichever backend is behind. The backend is
 * used without a null check, so the constructor must be given one.
 */
#include "logging_audio.h"

#include <fstream>

#include "engine/files.h"
#include "engine/log.h"

namespace desktop {

namespace {

// An MP3 starts with an ID3 tag or an MPEG audio frame's sync bits.
bool looksLikeMp3(const std::string& path) {
    // A file that cannot be opened or has fewer than three bytes fails the read and counts as no
    // MP3.
    std::ifstream in(path, std::ios::binary);
    unsigned char head[3] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    // The sync is eleven set bits: 0xff, then the top three of the next byte. For 0xff 0xfb, 0xfb
    // & 0xe0 is 0xe0, a match.
    return (head[0] == 'I' && head[1] == 'D' && head[2] == '3') ||
           (head[0] == 0xff && (head[1] & 0xe0) == 0xe0);
}

}  // namespace

LoggingAudio::LoggingAudio(std::unique_ptr<engine::Audio> backend) : backend_(std::move(backend)) {}

void LoggingAudio::noteIfUnplayable(const std::string& file) {
    // The insert reports false for a name seen before, so a sound played repeatedly is checked and
    // logged once.
    if (!checked_.insert(file).second) return;
    const engine::Files& files = engine::Files::instance();
    const std::string path = files.fullPathForResource(file);
    if (!files.fileExists(path)) {
        engine::log(kAudioTag, "missing sound %s", file.c_str());
    } else if (!looksLikeMp3(path)) {
        engine::log(kAudioTag, "cannot decode sound %s", file.c_str());
    }
}

void LoggingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    engine::log(kAudioTag, "music started %s%s", file.c_str(), loop ? " (loop)" : "");
    noteIfUnplayable(file);
    backend_->playBackgroundMusic(file, loop);
}

void LoggingAudio::stopBackgroundMusic() {
    engine::log(kAudioTag, "music stopped");
    backend_->stopBackgroundMusic();
}

void LoggingAudio::pauseBackgroundMusic() {
    engine::log(kAudioTag, "music paused");
    backend_->pauseBackgroundMusic();
}

void LoggingAudio::resumeBackgroundMusic() {
    engine::log(kAudioTag, "music resumed");
    backend_->resumeBackgroundMusic();
}

bool LoggingAudio::isBackgroundMusicPlaying() const {
    return backend_->isBackgroundMusicPlaying();
}

void LoggingAudio::setBackgroundMusicVolume(float volume) {
    // The volume is logged as asked for, before the backend can clamp it.
    engine::log(kAudioTag, "music volume %.2f", volume);
    backend_->setBackgroundMusicVolume(volume);
}

float LoggingAudio::backgroundMusicVolume() const {
    return backend_->backgroundMusicVolume();
}

unsigned LoggingAudio::playEffect(const std::string& file, bool loop) {
    // The backend goes first here, since the log line needs the id it returns.
    const unsigned id = backend_->playEffect(file, loop);
    engine::log(kAudioTag, "effect played %s id %u%s", file.c_str(), id, loop ? " (loop)" : "");
    noteIfUnplayable(file);
    return id;
}

void LoggingAudio::stopEffect(unsigned id) {
    engine::log(kAudioTag, "effect stopped id %u", id);
    backend_->stopEffect(id);
}

void LoggingAudio::stopAllEffects() {
    engine::log(kAudioTag, "all effects stopped");
    backend_->stopAllEffects();
}

void LoggingAudio::pauseAllEffects() {
    engine::log(kAudioTag, "all effects paused");
    backend_->pauseAllEffects();
}

void LoggingAudio::resumeAllEffects() {
    engine::log(kAudioTag, "all effects resumed");
    backend_->resumeAllEffects();
}

void LoggingAudio::setEffectsVolume(float volume) {
    engine::log(kAudioTag, "effects volume %.2f", volume);
    backend_->setEffectsVolume(volume);
}

float LoggingAudio::effectsVolume() const {
    return backend_->effectsVolume();
}

}  // namespace desktop
