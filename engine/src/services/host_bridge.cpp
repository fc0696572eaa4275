/*
 * Sets the default host backend and implements one that records the calls it accepts, with a mutex
 * guarding its lists.
 */
#include "engine/host_bridge.h"

#include <algorithm>

#include "services/service_slot.h"

namespace engine {

template <>
struct DefaultBackend<HostBridge> {
    using type = NoHost;
};
template class Service<HostBridge>;

bool RecordingHost::callStatic(const HostMethod& m, const std::vector<std::string>& args) {
    std::lock_guard lock(mutex_);
    // A refused class fails the call and leaves no record.
    if (std::find(refused_.begin(), refused_.end(), m.className) != refused_.end()) return false;
    calls_.push_back(HostCall{m, args});
    return true;
}

void RecordingHost::refuseClass(const std::string& className) {
    std::lock_guard lock(mutex_);
    refused_.push_back(className);
}

std::vector<HostCall> RecordingHost::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Refused classes stay refused; only the recorded calls go.
void RecordingHost::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace engine
