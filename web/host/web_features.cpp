/*
 * Hands feature requests to the page and lets the desktop's host object answer host calls,
 * watching for the one that asks to leave.
 */
#include "web_features.h"

#include "shell/HostClasses.h"
#include "web_bridge.h"

namespace web {

void PageFeatures::setMoreGamesButton(bool shown) {
    pageMoreGamesButton(shown);
}

void PageFeatures::setHomeScreenPopup(bool shown) {
    pageHomeScreenPopup(shown);
}

void PageFeatures::showFullScreenAd() {
    pageFullScreenAd();
}

void PageFeatures::showShareSheet(const std::string& picturePath) {
    pageShareSheet(picturePath.c_str());
}

void PageFeatures::showMessage(const std::string& title, const std::string& message) {
    pageMessage(title.c_str(), message.c_str());
}

bool WebHost::callStatic(const engine::HostMethod& m, const std::vector<std::string>& args) {
    const bool found = calls_.callStatic(m, args);
    // The phone's host closes the app here; the page lets the browser's next back go.
    const host::Method& leave = host::method(host::Call::BackKeyOnHome);
    // Class, name and signature must all match, and the desktop host must have found the call,
    // before the page hears of it; the caller gets the desktop's result either way.
    if (found && m.className == leave.className && m.method == leave.name &&
        m.signature == leave.signature)
        pageLeaveRequested();
    return found;
}

}  // namespace web
