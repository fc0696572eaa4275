// Nothing personal leaves the game: over every scene, played whole, each host call is one of
// the known calls and passes only screen names, the tracking identifier, language indexes and
// the share file's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "HostCallRules.h"
#include "SceneTour.h"

namespace {

class HostCalls : public ::testing::TestWithParam<tour::ScenePlay> {};

TEST_P(HostCalls, AreOnlyTheKnownOnesWithTheirAllowedArguments) {
    GameHarness game;
    GetParam().play(game, [](const std::string&) {});
    const std::vector<engine::HostCall> calls = game.host().calls();
    EXPECT_FALSE(calls.empty()) << "the level reported nothing, not even its screen";
    std::string offenders;
    for (const engine::HostCall& call : calls) {
        const std::string why = privacy::unexpectedCall(call.method, call.args);
        if (!why.empty()) offenders += "  " + why + "\n";
    }
    EXPECT_TRUE(offenders.empty()) << "calls that should not reach the host:\n" << offenders;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, HostCalls, ::testing::ValuesIn(tour::scenePlays()),
                         [](const auto& info) { return tour::testName(info.param); });

// The rules themselves turn away what a careless change could send.
TEST(HostCallRules, RefuseUnknownCallsAndPersonalArguments) {
    const engine::HostMethod screen{host::kAnalytics, "sendScreen", "(Ljava/lang/String;)V"};
    EXPECT_EQ(privacy::unexpectedCall(screen, {"Moonbloom_SpaView"}), "");
    EXPECT_NE(privacy::unexpectedCall(screen, {"Moonbloom_SpaView user=Anna"}), "");
    EXPECT_NE(privacy::unexpectedCall(screen, {}), "");
    const engine::HostMethod language{host::kMainActivity, "call_multilang",
                                      "(Ljava/lang/String;)V"};
    EXPECT_EQ(privacy::unexpectedCall(language, {"10"}), "");
    EXPECT_EQ(privacy::unexpectedCall(language, {"54"}), "");
    EXPECT_NE(privacy::unexpectedCall(language, {"55"}), "");
    EXPECT_NE(privacy::unexpectedCall(language, {"en_GB"}), "");
    const engine::HostMethod share{host::kBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V"};
    EXPECT_NE(privacy::unexpectedCall(share, {"/home/anna/Image_Save.png"}), "");
    EXPECT_NE(privacy::unexpectedCall({host::kBridge, "sendLocation", "()V"}, {}), "");
    EXPECT_NE(privacy::unexpectedCall({host::kMainActivity, "showMore", "()V"}, {}), "");
}

}  // namespace
