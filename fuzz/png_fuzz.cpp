// Feeds arbitrary bytes to the PNG decoder; whatever it accepts must be a whole RGBA picture.
#include <cstddef>
#include <cstdint>

#include "engine/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::Image image = engine::Image::decodePng({data, data + size});
    if (!image.isEmpty() && image.pixels.size() != size_t(image.width) * image.height * 4) {
        __builtin_trap();
    }
    return 0;
}
