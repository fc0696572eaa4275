#include "shell/demoClass.h"

#include <string>

#include "engine/host_bridge.h"
#include "shell/HostClasses.h"

namespace {

std::string activityReturning(const char* className) {
    return std::string("()L") + className + ";";
}

void callMainActivity(const char* method) {
    engine::HostBridge::instance().callStatic(
        {host::kMainActivity, method, activityReturning(host::kMainActivity)}, {});
}

}  // namespace

void demoClass::ORRPromotion_ShowMoreButton() {
    callMainActivity("showMore");
}

void demoClass::ORRPromotion_HideMoreButton() {
    callMainActivity("hideMore");
}

void demoClass::ORRPromotion_ShowHomeScreenPopup(bool show) {
    callMainActivity(show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::My_LanguageCodeIs(int languageId) {
    engine::HostBridge::instance().callStatic(
        {host::kMainActivity, "call_multilang", "(Ljava/lang/String;)V"},
        {std::to_string(languageId)});
}

void demoClass::BackKeyOnHomeScreen() {
    callMainActivity("getInstance");
}

void demoClass::Open_Share_Sheet() {
    engine::HostBridge::instance().callStatic(
        {host::kBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V"}, {"Image_Save.png"});
}

void demoClass::ShowFullScreenAd() {
    engine::HostBridge::instance().callStatic({host::kGameActivity, "showInterstitialAd", "()V"},
                                              {});
}
