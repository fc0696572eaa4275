// The frame drawn straight into the window's own pixels, for a window without a GPU: the rows
// that changed are turned upright and into the window's byte order in one pass, the overlay is
// laid over them, they are stretched to the window (bilinear, each window pixel the same
// whether a few rows or the whole frame are stretched), and only those rows go to the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_Rect;

namespace engine {
class Texture;
}

namespace desktop {

class SurfacePresenter {
public:
    // Null when the window's pixels are in a format it does not write.
    static std::unique_ptr<SurfacePresenter> open(SDL_Window* window);

    // shown: where the frame goes in the window; the rest is black. overlay: straight ARGB
    // pixels of the frame's size laid over it, or null. True: something was presented.
    bool present(const engine::Texture& frame, const SDL_Rect& shown,
                 const std::vector<uint32_t>* overlay, bool overlayChanged, bool exposed);

private:
    struct Step {  // one window column's (or row's) two source texels and the weight of the second
        int first, second;
        uint32_t weight;
    };
    explicit SurfacePresenter(SDL_Window* window, bool swapRedAndBlue);
    void upright(const engine::Texture& frame, int row, const std::vector<uint32_t>* overlay);
    void stretchRow(int windowRow, uint8_t* out);
    static std::vector<Step> steps(int from, int to);

    SDL_Window* window_;
    bool swap_;                      // the window keeps blue first, as (A/X)RGB8888 does
    int width_ = 0, height_ = 0;     // the frame's
    std::vector<uint32_t> upright_;  // the frame upright in the window's byte order, overlay on
    std::vector<uint32_t> between_;  // one row of two source rows blended
    std::vector<Step> columns_, rows_;
    int shownX_ = 0, shownY_ = 0, shownW_ = 0, shownH_ = 0;
    uint64_t sent_ = 0;  // the frame's version on the screen; 0: none
};

}  // namespace desktop
