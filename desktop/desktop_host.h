// The desktop's answer to the module's host calls: each known method is logged under the
// tag "host" and its feature shown plainly (on a window, or as one more log line).
#pragma once

#include <string>
#include <vector>

#include "engine/host_bridge.h"
#include "host_features.h"

namespace desktop {

class DesktopHost : public engine::HostBridge {
public:
    explicit DesktopHost(HostFeatures* features);  // null: the log lines only
    bool callStatic(const engine::HostMethod& m, const std::vector<std::string>& args) override;

private:
    HostFeatures* features_;
};

}  // namespace desktop
