/*
 * Logs each message box under the host tag, then passes it to the features object when there is
 * one.
 */
#include "desktop_message_box.h"

#include "engine/log.h"

namespace desktop {

DesktopMessageBox::DesktopMessageBox(HostFeatures* features) : features_(features) {}

void DesktopMessageBox::show(const std::string& message, const std::string& title) {
    engine::log(kHostTag, "message box \"%s\": %s", title.c_str(), message.c_str());
    if (features_) features_->showMessage(title, message);
}

}  // namespace desktop
