// The host app's classes and the static methods the module calls on them, in one place (JNI
// slash form). The exported names in jni/jni_entry.cpp follow these class paths; the desktop
// host answers the same table.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace host {

// Classes
inline constexpr const char* kMainActivity = "com/moonbloom/salon/MainActivity";
inline constexpr const char* kBridge = "com/moonbloom/salon/AndroidJNI";
inline constexpr const char* kAnalytics = "com/moonbloom/salon/GoogleAnalyticsBridge";
inline constexpr const char* kGameActivity = "com/moonbloom/engine/GameActivity";
inline constexpr const char* kRenderer = "com/moonbloom/engine/GameRenderer";

// Signatures
inline constexpr const char* kReturnsActivity = "()Lcom/moonbloom/salon/MainActivity;";
inline constexpr const char* kTakesText = "(Ljava/lang/String;)V";
inline constexpr const char* kNoArguments = "()V";
constexpr bool returnsObjectOf(std::string_view signature, std::string_view className) {
    return signature.size() == className.size() + 4 && signature.starts_with("()L") &&
           signature.substr(3, className.size()) == className && signature.ends_with(";");
}
static_assert(returnsObjectOf(kReturnsActivity, kMainActivity), "the getters return the activity");

// Every call the module can make; a method is named only through its Call.
enum class Call {
    ShowMore,
    HideMore,
    ShowHomePopup,
    HideHomePopup,
    BackKeyOnHome,
    LanguageCode,
    ShareImage,
    FullScreenAd,
    SetTracker,
    SendScreen,
    Count
};

struct Method {
    Call call;
    const char* className;
    const char* name;
    const char* signature;
};

inline constexpr Method kMethods[] = {
    {Call::ShowMore, kMainActivity, "showMore", kReturnsActivity},  // the more-games button
    {Call::HideMore, kMainActivity, "hideMore", kReturnsActivity},
    {Call::ShowHomePopup, kMainActivity, "mainScreenTrue", kReturnsActivity},
    {Call::HideHomePopup, kMainActivity, "mainScreenFalse", kReturnsActivity},
    {Call::BackKeyOnHome, kMainActivity, "getInstance", kReturnsActivity},  // the host's back key
    {Call::LanguageCode, kMainActivity, "call_multilang", kTakesText},      // decimal text
    {Call::ShareImage, kBridge, "SaveImageAndroidJNI", kTakesText},  // a writable-dir picture
    {Call::FullScreenAd, kGameActivity, "showInterstitialAd", kNoArguments},
    {Call::SetTracker, kAnalytics, "setTrackerWithTrackingId", kTakesText},
    {Call::SendScreen, kAnalytics, "sendScreen", kTakesText},
};

constexpr bool listedInCallOrder() {
    for (std::size_t i = 0; i < std::size(kMethods); ++i)
        if (kMethods[i].call != Call(i)) return false;
    return std::size(kMethods) == std::size_t(Call::Count);
}
static_assert(listedInCallOrder(), "one method per call, in the order of Call");

constexpr const Method& method(Call call) {
    return kMethods[std::size_t(call)];
}

}  // namespace host
