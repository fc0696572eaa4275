#include "frame_upload.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/texture.h"

namespace desktop {

namespace {

// GL's GL_RENDERER, asked of the context SDL's GL renderers make current.
constexpr unsigned kGlRenderer = 0x1F01;

bool emulatesGpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string gl(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
        if (gl.find(cpu) != std::string::npos) return true;
    }
    return false;
}

// RGBA bytes to the BGRA of a little-endian (A/X)RGB8888 surface, four pixels at a time.
void swapRedAndBlue(const uint8_t* from, uint8_t* to, int pixels) {
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 4 <= pixels; i += 4) {
        Bytes16 v;
        std::memcpy(&v, from + i * 4, 16);
        v = __builtin_shufflevector(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        std::memcpy(to + i * 4, &v, 16);
    }
    for (; i < pixels; ++i) {
        to[i * 4] = from[i * 4 + 2];
        to[i * 4 + 1] = from[i * 4 + 1];
        to[i * 4 + 2] = from[i * 4];
        to[i * 4 + 3] = from[i * 4 + 3];
    }
}

// The window's own format when it is our bytes or theirs with red and blue swapped; anything
// else is left to SDL to convert.
uint32_t softwareFormat(SDL_Renderer* renderer) {
    const uint32_t window = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer));
    for (uint32_t f : {uint32_t(SDL_PIXELFORMAT_RGB888), uint32_t(SDL_PIXELFORMAT_ARGB8888),
                       uint32_t(SDL_PIXELFORMAT_BGR888), uint32_t(SDL_PIXELFORMAT_ABGR8888)}) {
        if (window == f) return f;
    }
    return SDL_PIXELFORMAT_RGBA32;
}

bool swapsRedAndBlue(uint32_t format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// A GPU's driver shows a render node. Without one any GL is emulated on the CPU, and only
// trying it loads the emulation, tens of MB of it.
bool mayHaveGpu() {
#ifdef __linux__
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored)) {
        const std::string node = entry.path().string();
        if (entry.path().filename().string().rfind("renderD", 0) == 0 &&
            access(node.c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

SDL_Renderer* FrameUpload::createGpuRenderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        mayHaveGpu() ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer && emulatesGpu(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer;
}

FrameUpload::~FrameUpload() {
    release();
}

void FrameUpload::release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    sent_ = 0;
}

bool FrameUpload::update(SDL_Renderer* renderer, const engine::Texture& frame) {
    if (frame.isEmpty()) return false;
    if (!texture_ || frame.width() != width_ || frame.height() != height_) {
        if (texture_) SDL_DestroyTexture(texture_);
        // A GPU takes our RGBA bytes as they are and turns them upright as it draws. The
        // software renderer copies a texture of the window's own format without converting,
        // and a flip would cost it a pass: there the one copy swaps and turns the rows.
        SDL_RendererInfo info;
        const bool gpu = SDL_GetRendererInfo(renderer, &info) == 0 &&
                         (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        format_ = gpu ? uint32_t(SDL_PIXELFORMAT_RGBA32) : softwareFormat(renderer);
        flipOnDraw_ = gpu && frame.rowsBottomUp();
        texture_ = SDL_CreateTexture(renderer, format_, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                     frame.height());
        width_ = frame.width();
        height_ = frame.height();
        sent_ = 0;
        if (!texture_) return false;
    }
    if (sent_ == frame.version()) return false;
    engine::PixelRect rows =
        sent_ == 0 ? engine::PixelRect(0, 0, width_, height_) : frame.changedSince(sent_);
    sent_ = frame.version();
    if (rows.isEmpty()) return false;
    rows = engine::PixelRect(0, rows.y0, width_, rows.y1);  // whole rows: one copy each
    const size_t rowBytes = size_t(width_) * 4;
    if (format_ == SDL_PIXELFORMAT_RGBA32) {
        const SDL_Rect area{0, flipOnDraw_ ? rows.y0 : height_ - rows.y1, width_, rows.height()};
        if (flipOnDraw_) {
            SDL_UpdateTexture(texture_, &area, frame.pixels() + size_t(rows.y0) * rowBytes,
                              int(rowBytes));
            return true;
        }
    }
    // Upright in the texture: stored row y shows as texture row height - 1 - y.
    const bool bottomUp = frame.rowsBottomUp();
    const int top = bottomUp ? height_ - rows.y1 : rows.y0;
    const SDL_Rect area{0, top, width_, rows.height()};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) return true;
    for (int r = 0; r < rows.height(); ++r) {
        const int stored = bottomUp ? rows.y1 - 1 - r : rows.y0 + r;
        const uint8_t* from = frame.pixels() + size_t(stored) * rowBytes;
        uint8_t* to = static_cast<uint8_t*>(pixels) + size_t(r) * size_t(pitch);
        if (swapsRedAndBlue(format_)) {
            swapRedAndBlue(from, to, width_);
        } else {
            std::memcpy(to, from, rowBytes);
        }
    }
    SDL_UnlockTexture(texture_);
    return true;
}

void FrameUpload::draw(SDL_Renderer* renderer, const SDL_Rect& shown) const {
    if (!texture_) return;
    SDL_RenderCopyEx(renderer, texture_, nullptr, &shown, 0, nullptr,
                     flipOnDraw_ ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

}  // namespace desktop
