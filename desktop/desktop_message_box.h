// Message boxes: a log line under the tag "host", and a notice on the window if there is one.
#pragma once

#include <string>

#include "engine/message_box.h"
#include "host_features.h"

namespace desktop {

class DesktopMessageBox : public engine::MessageBoxPresenter {
public:
    explicit DesktopMessageBox(HostFeatures* features);  // null: the log line only
    void show(const std::string& message, const std::string& title) override;

private:
    HostFeatures* features_;
};

}  // namespace desktop
