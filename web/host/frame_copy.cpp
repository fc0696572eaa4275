/*
 * Remembers which frame the page last took, by texture id and version, so that only the part drawn
 * since is handed over. Both entry points share that record: whichever is called first uses up the
 * change.
 */
#include "frame_copy.h"

#include <cstring>

namespace web {

engine::PixelRect FrameCopy::changed(const engine::Texture& frame) {
    const bool same = frame.id() == id_;
    if (same && frame.version() == version_) return {};
    const engine::PixelRect area = same ? frame.changedSince(version_)
                                        : engine::PixelRect(0, 0, frame.width(), frame.height());
    id_ = frame.id();
    version_ = frame.version();
    return area;
}

engine::PixelRect FrameCopy::updateUpright(const engine::Texture& frame) {
    const engine::PixelRect area = changed(frame);
    if (area.isEmpty()) return {};
    const size_t rowBytes = size_t(frame.width()) * 4;
    // At an unchanged size this keeps the earlier pixels, which the copy needs outside the changed
    // area.
    upright_.resize(rowBytes * size_t(frame.height()));
    const bool flip = frame.rowsBottomUp();
    const size_t begin = size_t(area.x0) * 4, end = size_t(area.x1) * 4;
    for (int y = area.y0; y < area.y1; ++y) {
        const uint8_t* in = frame.pixels() + size_t(y) * rowBytes;
        uint8_t* out = upright_.data() + size_t(flip ? frame.height() - 1 - y : y) * rowBytes;
        // Four bytes at a time, which the compiler makes SIMD.
        for (size_t x = begin; x < end; x += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, in + x, 4);
            pixel |= 0xff000000u;  // alpha, the last byte
            std::memcpy(out + x, &pixel, 4);
        }
    }
    if (!flip) return area;
    // y1 is exclusive, so the bounds swap as they flip: rows 0 to 10 of 768 become 758 to 768.
    return {area.x0, frame.height() - area.y1, area.x1, frame.height() - area.y0};
}

}  // namespace web
