// Analytics reports to the host; a missing host class only writes a debug line.
#pragma once

#include <string>

class GoogleAnalytics {
public:
    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void sendScreen(const std::string& screenName);
};

inline constexpr const char* kAnalyticsLogTag = "GoogleAnalyticsJni";
