// The host app's classes the module calls or exports native methods for, in one place (JNI
// slash form). The exported names in jni/jni_entry.cpp follow these paths.
#pragma once

namespace host {

inline constexpr const char* kMainActivity = "com/moonbloom/salon/MainActivity";
inline constexpr const char* kBridge = "com/moonbloom/salon/AndroidJNI";
inline constexpr const char* kAnalytics = "com/moonbloom/salon/GoogleAnalyticsBridge";
inline constexpr const char* kGameActivity = "com/moonbloom/engine/GameActivity";
inline constexpr const char* kRenderer = "com/moonbloom/engine/GameRenderer";

}  // namespace host
