#include "registry.h"

#include <utility>

namespace gen {

std::vector<Picture>& pictures() {
    static std::vector<Picture> all;  // function-local: safe from static-initialisation order
    return all;
}

Register::Register(std::vector<Picture> list) {
    for (Picture& p : list) pictures().push_back(std::move(p));
}

}  // namespace gen
