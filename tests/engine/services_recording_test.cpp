/*
 * Exercises the recorders for sound, host calls, message boxes and log lines, together with the
 * static install functions that put them in place. A test typically keeps its own pointer to a
 * recorder, installs it, calls through the shared entry point and then reads the recorder back.
 * What is installed is shared by the whole process, so tests that install a recorder put null back
 * before they finish.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "engine/audio.h"
#include "engine/host_bridge.h"
#include "engine/log.h"
#include "engine/message_box.h"

using namespace engine;

TEST(RecordingAudio, KeepsMusicStateAndEveryCallInOrder) {
    RecordingAudio audio;
    audio.playBackgroundMusic("bg music.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(1.5f);
    // Volumes are held within 0 to 1: 1.5 reads back as 1, and -1 below reads back as 0.
    EXPECT_EQ(audio.backgroundMusicVolume(), 1.0f);
    audio.setEffectsVolume(-1);
    EXPECT_EQ(audio.effectsVolume(), 0.0f);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    const auto& events = audio.events();
    // The six events are play, pause, resume, music volume, effects volume and stop, which puts
    // the music volume at index 3 and the stop at 5. The getters called in between record nothing.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, AudioEventKind::MusicPlayed);
    EXPECT_EQ(events[0].file, "bg music.mp3");
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[3].kind, AudioEventKind::MusicVolume);
    EXPECT_EQ(events[3].volume, 1.0f);
    EXPECT_EQ(events[5].kind, AudioEventKind::MusicStopped);
}

TEST(RecordingAudio, GivesEachEffectItsOwnNonZeroId) {
    RecordingAudio audio;
    std::set<unsigned> ids;
    // One name appears twice so that the test shows an id belongs to a playback, not to a file.
    for (const char* file : {"Other button.mp3", "tap button.mp3", "Other button.mp3"})
        ids.insert(audio.playEffect(file));
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.count(0), 0u);
    audio.stopEffect(*ids.begin());
    audio.stopAllEffects();
    // The list keeps the repeated name and the order of play, and stopping effects takes nothing
    // out of it.
    EXPECT_EQ(audio.effectsPlayed(),
              (std::vector<std::string>{"Other button.mp3", "tap button.mp3", "Other button.mp3"}));
    // Events 0 to 2 are the three plays, so the single stop comes at index 3.
    EXPECT_EQ(audio.events()[3].kind, AudioEventKind::EffectStopped);
    EXPECT_EQ(audio.events()[3].id, *ids.begin());
    audio.clear();
    EXPECT_TRUE(audio.events().empty());
}

// A run without a sound device records for as long as it plays: the history keeps the latest
// calls, in order, and never grows past twice its size.
TEST(RecordingAudio, KeepsABoundedHistoryOfTheLatestCalls) {
    RecordingAudio audio;
    // Well past twice kHistory, so old events must have been dropped by the time the loop ends.
    const size_t calls = 5 * RecordingAudio::kHistory + 7;
    for (size_t i = 0; i < calls; ++i) audio.playEffect("effect " + std::to_string(i) + ".mp3");
    const auto& events = audio.events();
    EXPECT_GE(events.size(), RecordingAudio::kHistory);
    EXPECT_LE(events.size(), 2 * RecordingAudio::kHistory);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().file, "effect " + std::to_string(calls - 1) + ".mp3");
    // Ids count up from 1 in a new recorder and are not restarted when old events are dropped, so
    // the last id equals the number of calls.
    EXPECT_EQ(events.back().id, calls);
    bool inOrder = true;
    // Ids that rise by exactly one show that only the oldest events went and that no gap opened in
    // the middle.
    for (size_t i = 1; i < events.size(); ++i)
        inOrder = inOrder && events[i].id == events[i - 1].id + 1;
    EXPECT_TRUE(inOrder);
}

TEST(RecordingAudio, InstallingNothingInstallsASilentRecorder) {
    auto mine = std::make_unique<RecordingAudio>();
    // install takes ownership, so the raw pointer must be taken before the move. It is not used
    // again once the next install replaces the recorder.
    RecordingAudio* installed = mine.get();
    Audio::install(std::move(mine));
    Audio::instance().playEffect("particle 1.mp3");
    EXPECT_EQ(installed->effectsPlayed(), std::vector<std::string>{"particle 1.mp3"});
    Audio::install(nullptr);
    EXPECT_NE(dynamic_cast<RecordingAudio*>(&Audio::instance()), nullptr);
}

TEST(HostBridge, WithoutAHostEveryLookupFails) {
    HostBridge::install(nullptr);
    EXPECT_FALSE(
        HostBridge::instance().callStatic({"org/moonbloom/AndroidJNI", "share", "()V"}, {}));
}

TEST(HostBridge, ARecordingHostKeepsCallsAndRefusesTheClassesItIsTold) {
    auto host = std::make_shared<RecordingHost>();
    HostBridge::install(host);
    host->refuseClass("com/google/Analytics");
    const HostMethod share{"org/moonbloom/AndroidJNI", "shareImage", "(Ljava/lang/String;)V"};
    EXPECT_TRUE(HostBridge::instance().callStatic(share, {"/data/Image_Save.png"}));
    // A refused class makes the call return false and leaves no entry, which is why only
    // shareImage is found in calls.
    EXPECT_FALSE(HostBridge::instance().callStatic({"com/google/Analytics", "send", "()V"}, {}));
    const auto calls = host->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method.method, "shareImage");
    EXPECT_EQ(calls[0].method.signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"/data/Image_Save.png"});
    host->clear();
    EXPECT_TRUE(host->calls().empty());
    HostBridge::install(nullptr);
}

TEST(MessageBox, IsShownByThePresenterOrLoggedWithoutOne) {
    auto log = std::make_shared<RecordingLogSink>();
    LogSink::install(log);
    auto presenter = std::make_shared<RecordingMessageBox>();
    MessageBoxPresenter::install(presenter);
    // The box is raised from a second thread, and join makes sure that call has returned before
    // the presenter is read.
    std::thread([] { messageBox("AdColony ad Available", "AdColony title"); }).join();
    ASSERT_EQ(presenter->shown().size(), 1u);
    EXPECT_EQ(presenter->shown()[0].message, "AdColony ad Available");
    EXPECT_EQ(presenter->shown()[0].title, "AdColony title");

    MessageBoxPresenter::install(nullptr);
    messageBox("Video done", "Ads");
    // Without a presenter both the message and the title must end up in the text of a log line,
    // since contains does not look at tags.
    EXPECT_TRUE(log->contains("Video done"));
    EXPECT_TRUE(log->contains("Ads"));
    EXPECT_EQ(presenter->shown().size(), 1u);
    LogSink::install(nullptr);
}

TEST(Log, FormatsPrintfStyleLinesUnderTheirTag) {
    auto sink = std::make_shared<RecordingLogSink>();
    LogSink::install(sink);
    log("GoogleAnalyticsJni", "Failed to find static method of %s", "sendScreen");
    log("game", "--------Tool Tag: %d", 12);
    // Long enough to show up a fixed-size formatting buffer: all 5001 characters, with the closing
    // mark, must arrive uncut.
    const std::string longText(5000, 'x');
    log("game", "%s!", longText.c_str());
    const auto entries = sink->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].tag, "GoogleAnalyticsJni");
    EXPECT_EQ(entries[0].line, "Failed to find static method of sendScreen");
    EXPECT_EQ(entries[1].line, "--------Tool Tag: 12");
    EXPECT_EQ(entries[2].line, longText + "!");
    EXPECT_TRUE(sink->contains("Tool Tag"));
    EXPECT_FALSE(sink->contains("GoogleAnalyticsJni"));  // tags are not lines
    LogSink::install(nullptr);
}

TEST(Log, WritesTaggedLinesToStandardErrorByDefault) {
    LogSink::install(nullptr);
    // Installing null selects standard error, and the capture has to start before the first line
    // is written.
    testing::internal::CaptureStderr();
    log(kEngineTag, "missing picture %s", "a b.png");
    logLine("game", "Back Key Click in tag");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[engine] missing picture a b.png\n[game] Back Key Click in tag\n");
}

TEST(Log, AcceptsLinesFromSeveralThreads) {
    auto sink = std::make_shared<RecordingLogSink>();
    LogSink::install(sink);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 100; ++i) log("thread", "%d:%d", t, i);
        });
    for (auto& w : writers) w.join();
    // Lines from the four threads may mix in any order, so only the total of 4 * 100 is checked.
    EXPECT_EQ(sink->entries().size(), 400u);
    LogSink::install(nullptr);
}
