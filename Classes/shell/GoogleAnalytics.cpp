/*
 * Sends analytics reports to the host: a public method picks a Call, and callAnalytics() looks up
 * its class, name and signature in the host table and passes one string.
 */
#include "shell/GoogleAnalytics.h"

#include "engine/host_bridge.h"
#include "engine/log.h"
#include "shell/HostClasses.h"

namespace {

// A failed call ends in the log; the caller gets no result to test.
void callAnalytics(host::Call call, const std::string& argument) {
    const host::Method& m = host::method(call);
    if (!engine::HostBridge::instance().callStatic({m.className, m.name, m.signature}, {argument}))
        engine::log(kAnalyticsLogTag, "Failed to find static method of %s", m.name);
}

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    callAnalytics(host::Call::SetTracker, trackingId);
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    engine::log(kAnalyticsLogTag, "called");
    callAnalytics(host::Call::SendScreen, screenName);
}
