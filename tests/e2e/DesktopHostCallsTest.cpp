/*
 * Calls the desktop host directly, first with each entry of the game's host table, then with
 * mismatched ones, and checks both the returned bool and the recorded log. An accepted call
 * returns true and logs its class, name and signature; a refused one returns false and logs "no
 * such method".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop_host.h"
#include "engine/log.h"
#include "shell/HostClasses.h"

namespace {

class DesktopHostCalls : public ::testing::Test {
protected:
    DesktopHostCalls() { engine::LogSink::install(log); }
    // Uninstalls the sink so that the next test starts without this one's log.
    ~DesktopHostCalls() override { engine::LogSink::install(nullptr); }
    std::shared_ptr<engine::RecordingLogSink> log = std::make_shared<engine::RecordingLogSink>();
    desktop::DesktopHost host{nullptr};
};

// The game names its host methods only through the host table, so this is every call it can make.
TEST_F(DesktopHostCalls, AnswerEveryMethodOfTheHostTable) {
    for (const host::Method& m : host::kMethods) {
        SCOPED_TRACE(m.name);
        std::vector<std::string> args;
        if (std::string_view(m.signature) == host::kTakesText) args.push_back("Image_Save.png");
        EXPECT_TRUE(host.callStatic({m.className, m.name, m.signature}, args));
        EXPECT_TRUE(
            log->contains(std::string("call ") + m.className + "." + m.name + " " + m.signature));
    }
    EXPECT_FALSE(log->contains("no such method"));
}

TEST_F(DesktopHostCalls, RefuseAKnownMethodUnderAnotherSignatureOrClass) {
    // Each call below changes one part of a valid entry, so a host matching on the name alone
    // would fail.
    const host::Method& showMore = host::method(host::Call::ShowMore);
    EXPECT_FALSE(host.callStatic({showMore.className, showMore.name, host::kNoArguments}, {}));
    EXPECT_FALSE(host.callStatic({host::kBridge, showMore.name, showMore.signature}, {}));
    EXPECT_TRUE(log->contains("no such method"));
}

}  // namespace
