/*
 * Forwards the game's requests to the host app. The public methods choose a Call and its text
 * arguments, and callHost() takes the class, method name and signature from the host table. The
 * result of callStatic() is dropped, so a caller cannot tell whether the host answered.
 */
#include "shell/demoClass.h"

#include <string>
#include <vector>

#include "engine/host_bridge.h"
#include "shell/HostClasses.h"

using host::Call;

namespace {

void callHost(Call call, const std::vector<std::string>& args = {}) {
    const host::Method& m = host::method(call);
    engine::HostBridge::instance().callStatic({m.className, m.name, m.signature}, args);
}

}  // namespace

void demoClass::ORRPromotion_ShowMoreButton() {
    callHost(Call::ShowMore);
}

void demoClass::ORRPromotion_HideMoreButton() {
    callHost(Call::HideMore);
}

void demoClass::ORRPromotion_ShowHomeScreenPopup(bool show) {
    callHost(show ? Call::ShowHomePopup : Call::HideHomePopup);
}

void demoClass::My_LanguageCodeIs(int languageId) {
    // The signature listed for this call takes a string, so the number is converted first.
    callHost(Call::LanguageCode, {std::to_string(languageId)});
}

void demoClass::BackKeyOnHomeScreen() {
    callHost(Call::BackKeyOnHome);
}

void demoClass::Open_Share_Sheet() {
    callHost(Call::ShareImage, {"Image_Save.png"});
}

void demoClass::ShowFullScreenAd() {
    callHost(Call::FullScreenAd);
}
