#include "shell/GoogleAnalytics.h"

#include "engine/host_bridge.h"
#include "engine/log.h"
#include "shell/HostClasses.h"

namespace {

void callAnalytics(const char* method, const std::string& argument) {
    if (!engine::HostBridge::instance().callStatic(
            {host::kAnalytics, method, "(Ljava/lang/String;)V"}, {argument}))
        engine::log(kAnalyticsLogTag, "Failed to find static method of %s", method);
}

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    callAnalytics("setTrackerWithTrackingId", trackingId);
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    engine::log(kAnalyticsLogTag, "called");
    callAnalytics("sendScreen", screenName);
}
