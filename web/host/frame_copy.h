// The engine's frame as the page takes it, brought up to date only where it changed since the
// page last took it: the rows as the frame stores them, for a WebGL texture, or a copy for a
// 2-D canvas with rows top first and every pixel opaque, as a screen shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/texture.h"

namespace web {

class FrameCopy {
public:
    // What changed since the last call, in the frame's own rows: all of it the first time,
    // after forget(), or for a new frame.
    engine::PixelRect changed(const engine::Texture& frame);
    // The same brought up to date in the upright, opaque copy, in the copy's rows.
    engine::PixelRect updateUpright(const engine::Texture& frame);
    const uint8_t* upright() const { return upright_.data(); }
    void forget() { id_ = 0; }

private:
    uint64_t id_ = 0, version_ = 0;
    std::vector<uint8_t> upright_;
};

}  // namespace web
