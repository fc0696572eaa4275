// The definitions behind Service<Interface>. A service's .cpp names its default backend
// and instantiates the template once:
//     template <> struct DefaultBackend<Audio> { using type = RecordingAudio; };
//     template class Service<Audio>;
#pragma once

#include <memory>
#include <mutex>

#include "engine/service.h"

namespace engine {

template <class Interface>
struct DefaultBackend;

template <class Interface>
struct ServiceSlot {
    std::mutex mutex;
    std::shared_ptr<Interface> backend =
        std::make_shared<typename DefaultBackend<Interface>::type>();

    // Built on first use, so a service works from any static initializer.
    static ServiceSlot& get() {
        static ServiceSlot slot;
        return slot;
    }
};

template <class Interface>
Interface& Service<Interface>::instance() {
    return *shared();
}

template <class Interface>
void Service<Interface>::install(std::shared_ptr<Interface> backend) {
    ServiceSlot<Interface>& slot = ServiceSlot<Interface>::get();
    std::lock_guard lock(slot.mutex);
    slot.backend =
        backend ? std::move(backend) : std::make_shared<typename DefaultBackend<Interface>::type>();
}

template <class Interface>
std::shared_ptr<Interface> Service<Interface>::shared() {
    ServiceSlot<Interface>& slot = ServiceSlot<Interface>::get();
    std::lock_guard lock(slot.mutex);
    return slot.backend;
}

}  // namespace engine
