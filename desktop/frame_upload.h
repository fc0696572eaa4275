// The engine's frame in an SDL texture: only the rows that changed since the last upload go
// across, in one copy, and the renderer is one that does not emulate a GPU on the CPU.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Rect;

namespace engine {
class Texture;
}

namespace desktop {

class FrameUpload {
public:
    // The GPU's renderer; null when there is no GPU, or its GL runs on the CPU (llvmpipe
    // under Xvfb, say): then drawing straight into the window costs less.
    static SDL_Renderer* createGpuRenderer(SDL_Window* window);

    FrameUpload() = default;
    ~FrameUpload();
    FrameUpload(const FrameUpload&) = delete;
    FrameUpload& operator=(const FrameUpload&) = delete;

    bool update(SDL_Renderer* renderer, const engine::Texture& frame);  // false: unchanged
    void draw(SDL_Renderer* renderer, const SDL_Rect& shown) const;     // upright, over shown
    void release();  // the texture goes, before its renderer does

private:
    SDL_Texture* texture_ = nullptr;
    uint32_t format_ = 0;
    int width_ = 0, height_ = 0;
    uint64_t sent_ = 0;        // the frame's version the texture holds; 0: none
    bool flipOnDraw_ = false;  // rows go across as stored, bottom first
};

}  // namespace desktop
