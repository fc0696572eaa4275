// The host app's classes the module calls, in one place (JNI slash form).
#pragma once

namespace host {

inline constexpr const char* kMainActivity = "com/moonbloom/salon/MainActivity";
inline constexpr const char* kBridge = "com/moonbloom/salon/AndroidJNI";
inline constexpr const char* kAnalytics = "com/moonbloom/salon/GoogleAnalyticsBridge";
inline constexpr const char* kGameActivity = "com/moonbloom/engine/GameActivity";

}  // namespace host
