// Feeds arbitrary bytes to the property list reader and reads back everything it accepts.
#include <cstddef>
#include <cstdint>

#include "engine/property_list.h"

namespace {

void readAll(const engine::PlistValue& value) {
    value.asString();
    value.asNumber();
    for (const auto& item : value.asArray()) readAll(item);
    for (const auto& [key, item] : value.asDictionary()) {
        if (value.find(key) != &item) __builtin_trap();
        readAll(item);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readAll(engine::parsePlist({data, data + size}, "fuzz.plist"));
    return 0;
}
