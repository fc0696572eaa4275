// How every service is reached and replaced: one installed backend at a time, and the
// service's own default whenever nothing else is installed.
#pragma once

#include <memory>

namespace engine {

template <class Interface>
class Service {
public:
    static Interface& instance();                             // the installed backend
    static void install(std::shared_ptr<Interface> backend);  // null puts the default back
    static std::shared_ptr<Interface> shared();  // kept alive while used, for other threads
};

}  // namespace engine
