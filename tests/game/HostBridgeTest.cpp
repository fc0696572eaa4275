/*
 * Checks the traffic between the game and its Android host in both directions. Outgoing calls are
 * recorded by the harness's host and compared by class, method, JNI signature and arguments.
 * Incoming ad callbacks may arrive on another thread and take effect at the next game tick, where
 * repeated reports merge into one message box of each kind and one write of the settings. The
 * callback tests share the Settings singleton, and some reload it to tell a stored value from one
 * held in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameHarness.h"
#include "engine/settings.h"
#include "host_callbacks.h"
#include "shell/GoogleAnalytics.h"
#include "shell/HostClasses.h"
#include "shell/demoClass.h"

namespace {

// One row of the table: the action and the single host call it must cause. The pointer fields do
// not own their text, so they need literals or constants that outlive the row.
struct BridgeCall {
    const char* name;
    std::function<void()> call;
    const char* className;
    const char* method;
    std::string signature;
    std::vector<std::string> args;
};

// JNI notation for a method without parameters that returns an object of the main activity class,
// written as L, the class name and a semicolon. The other constant takes one Java String and
// returns nothing.
const std::string kReturnsActivity = std::string("()L") + host::kMainActivity + ";";
const char* const kStringToVoid = "(Ljava/lang/String;)V";

TEST(HostBridge, EveryOutgoingCallNamesItsClassMethodSignatureAndArgument) {
    // Functions without parameters go in directly, while the others need a lambda to fix their
    // argument. Arguments are recorded as text, so language 10 is expected as "10".
    const BridgeCall calls[] = {
        {"show more",
         demoClass::ORRPromotion_ShowMoreButton,
         host::kMainActivity,
         "showMore",
         kReturnsActivity,
         {}},
        {"hide more",
         demoClass::ORRPromotion_HideMoreButton,
         host::kMainActivity,
         "hideMore",
         kReturnsActivity,
         {}},
        {"popup on",
         [] { demoClass::ORRPromotion_ShowHomeScreenPopup(true); },
         host::kMainActivity,
         "mainScreenTrue",
         kReturnsActivity,
         {}},
        {"popup off",
         [] { demoClass::ORRPromotion_ShowHomeScreenPopup(false); },
         host::kMainActivity,
         "mainScreenFalse",
         kReturnsActivity,
         {}},
        {"language",
         [] { demoClass::My_LanguageCodeIs(10); },
         host::kMainActivity,
         "call_multilang",
         kStringToVoid,
         {"10"}},
        {"back key",
         demoClass::BackKeyOnHomeScreen,
         host::kMainActivity,
         "getInstance",
         kReturnsActivity,
         {}},
        {"share",
         demoClass::Open_Share_Sheet,
         host::kBridge,
         "SaveImageAndroidJNI",
         kStringToVoid,
         {"Image_Save.png"}},
        {"ad", demoClass::ShowFullScreenAd, host::kGameActivity, "showInterstitialAd", "()V", {}},
        {"tracker",
         [] { GoogleAnalytics::setTrackerWithTrackingId("UA-12345678-1"); },
         host::kAnalytics,
         "setTrackerWithTrackingId",
         kStringToVoid,
         {"UA-12345678-1"}},
        {"screen",
         [] { GoogleAnalytics::sendScreen("Moonbloom_MainScreen"); },
         host::kAnalytics,
         "sendScreen",
         kStringToVoid,
         {"Moonbloom_MainScreen"}},
    };
    HarnessOptions options;
    // Without the launch, the game's own start-up calls stay out of the record.
    options.launch = false;
    GameHarness game(options);
    for (const BridgeCall& c : calls) {
        game.host().clear();
        c.call();
        const auto recorded = game.host().calls();
        // Stops the test before the first entry is read when nothing was recorded, and also
        // rejects a call made twice.
        ASSERT_EQ(recorded.size(), 1u) << c.name;
        EXPECT_EQ(recorded[0].method.className, c.className) << c.name;
        EXPECT_EQ(recorded[0].method.method, c.method) << c.name;
        EXPECT_EQ(recorded[0].method.signature, c.signature) << c.name;
        EXPECT_EQ(recorded[0].args, c.args) << c.name;
    }
}

TEST(HostBridge, WithoutAHostCallsAreSkippedAndAnalyticsLeavesDebugLines) {
    HarnessOptions options;
    options.launch = false;
    GameHarness game(options);
    game.host().refuseClass(host::kAnalytics);
    game.host().refuseClass(host::kMainActivity);

    demoClass::ORRPromotion_ShowMoreButton();
    GoogleAnalytics::sendScreen("Moonbloom_LevelScreen");
    GoogleAnalytics::setTrackerWithTrackingId("UA-12345678-1");

    EXPECT_TRUE(game.host().calls().empty());
    std::vector<std::string> analytics;
    // Filtering by tag leaves out lines from other parts. The rest is compared as one list, so the
    // order of the two analytics calls above matters.
    for (const auto& entry : game.log().entries())
        if (entry.tag == kAnalyticsLogTag) analytics.push_back(entry.line);
    EXPECT_EQ(analytics,
              (std::vector<std::string>{"called", "Failed to find static method of sendScreen",
                                        "Failed to find static method of "
                                        "setTrackerWithTrackingId"}));
}

TEST(HostCallbacks, AdCallbacksShowTheirMessageAndFlushTheStoreOnTheGameThread) {
    GameHarness game;
    hostAdColonyAdAvailable();
    EXPECT_TRUE(game.messages().shown().empty()) << "waits for the game thread";
    game.tick();
    ASSERT_EQ(game.messages().shown().size(), 1u);
    EXPECT_EQ(game.messages().shown()[0].message, "AdColony ad Available");
    EXPECT_EQ(game.messages().shown()[0].title, "AdColony ad Available");
    // Reading the store again drops what is only in memory, so the value has to have been written
    // during the tick.
    engine::Settings::instance().reload();
    EXPECT_TRUE(engine::Settings::instance().getBool("isAdColonyAdAvailable"));

    hostAdColonyVideoShown();
    game.tick();
    ASSERT_EQ(game.messages().shown().size(), 2u);
    EXPECT_EQ(game.messages().shown()[1].message, "AdColony Video Compelte");
    engine::Settings::instance().reload();
    // The default is true here, so a missing key would fail the check; the false must really have
    // been stored.
    EXPECT_FALSE(engine::Settings::instance().getBool("isAdColonyAdAvailable", true));
}

TEST(HostCallbacks, AFloodOfAdReportsGivesOneBoxOfEachKindAndOneWriteOfTheLatestValue) {
    GameHarness game;
    // A store that cannot be written logs every flush: a directory stands where its file goes.
    const std::filesystem::path store =
        std::filesystem::path(game.dataDir()) / engine::Settings::kFileName;
    // The file has to go first, or the directory could not be created under its name. The file
    // inside keeps the directory from being empty, so a rename or a plain remove cannot clear it
    // away.
    std::filesystem::remove(store);
    std::filesystem::create_directories(store / "blocked");
    std::ofstream(store / "blocked" / "file") << "x";
    const auto failedFlushes = [&] {
        size_t count = 0;
        for (const auto& entry : game.log().entries())
            count += entry.line.find("settings not saved") != std::string::npos;
        return count;
    };
    // Start-up may already have logged a failed write or shown a box, so later checks count from
    // here.
    const size_t flushesBefore = failedFlushes();
    const size_t boxesBefore = game.messages().shown().size();

    // Sends 2000 reports from a foreign thread and joins it before the tick, so they are all
    // waiting when the game thread looks. The last one is a shown video, which makes false the
    // value that remains.
    std::thread host([] {
        for (int i = 0; i < 1000; ++i) {
            hostAdColonyAdAvailable();
            hostAdColonyVideoShown();
        }
    });
    host.join();
    game.tick();

    const auto shown = game.messages().shown();
    ASSERT_EQ(shown.size(), boxesBefore + 2);
    EXPECT_EQ(shown[boxesBefore].message, "AdColony ad Available");
    EXPECT_EQ(shown[boxesBefore + 1].message, "AdColony Video Compelte");
    EXPECT_EQ(failedFlushes(), flushesBefore + 1);
    EXPECT_FALSE(engine::Settings::instance().getBool("isAdColonyAdAvailable", true))
        << "the last report wins";

    // A tick without new reports must do nothing, which shows that the waiting ones were used up.
    // The report after it has to open a box again.
    game.tick();
    EXPECT_EQ(game.messages().shown().size(), boxesBefore + 2);
    EXPECT_EQ(failedFlushes(), flushesBefore + 1);
    hostAdColonyAdAvailable();
    game.tick();
    EXPECT_EQ(game.messages().shown().size(), boxesBefore + 3) << "a later report shows again";
    EXPECT_TRUE(engine::Settings::instance().getBool("isAdColonyAdAvailable"));
}

TEST(HostCallbacks, AReportThatArrivesAsTheGameEndsIsNotCarriedIntoTheNextRun) {
    {
        // The inner scope destroys the game while the report still waits, as no tick has run. The
        // next game must begin with nothing pending and the flag unset.
        GameHarness game;
        hostAdColonyAdAvailable();
    }
    GameHarness next;
    next.tick();
    EXPECT_TRUE(next.messages().shown().empty());
    engine::Settings::instance().reload();
    EXPECT_FALSE(engine::Settings::instance().getBool("isAdColonyAdAvailable"));
}

}  // namespace
