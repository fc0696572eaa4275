// Feeds arbitrary bytes to the text atlas reader.
#include <cstddef>
#include <cstdint>

#include "skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::skeleton::readAtlas({data, size}, "fuzz.atlas");
    return 0;
}
