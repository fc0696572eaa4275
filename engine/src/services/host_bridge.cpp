#include "engine/host_bridge.h"

#include <algorithm>

namespace engine {

namespace {

std::mutex hostMutex;

std::shared_ptr<HostBridge>& installedHost() {
    static std::shared_ptr<HostBridge> host = std::make_shared<NoHost>();
    return host;
}

}  // namespace

HostBridge& HostBridge::instance() {
    std::lock_guard lock(hostMutex);
    return *installedHost();
}

void HostBridge::install(std::shared_ptr<HostBridge> host) {
    std::lock_guard lock(hostMutex);
    installedHost() = host ? std::move(host) : std::make_shared<NoHost>();
}

bool RecordingHost::callStatic(const HostMethod& m, const std::vector<std::string>& args) {
    std::lock_guard lock(mutex_);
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

void RecordingHost::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace engine
