/*
 * Keeps an upright copy of the frame in the window's byte order and scales it into the SDL window
 * surface on the CPU. present() works out which frame rows changed, refreshes them with upright(),
 * finds the window rows that depend on them and fills those by a plain copy or by stretchRow().
 * The sampling tables from steps() are rebuilt only when the frame's size or its place in the
 * window changes. The vector loops and the scalar loops that finish a row use the same arithmetic,
 * so a pixel's value does not depend on which one wrote it.
 */
#include "surface_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/texture.h"

namespace desktop {

namespace {

// The same 16 bytes seen as 16 channels, 8 wide lanes or 4 pixels. A cast between these types
// keeps the bits and converts nothing.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Words8 __attribute__((vector_size(16)));
typedef uint32_t Pixels4 __attribute__((vector_size(16)));

// Puts a zero byte after each of the first 8 bytes, which on a little-endian machine makes each a
// 16-bit lane of the same value: two pixels' channels, with room to multiply.
Words8 widenLow(Bytes16 v) {
    const Bytes16 z = {};
    return (Words8)__builtin_shufflevector(v, z, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7,
                                           23);
}

Words8 widenHigh(Bytes16 v) {
    const Bytes16 z = {};
    return (Words8)__builtin_shufflevector(v, z, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14,
                                           30, 15, 31);
}

// Keeps the low byte of each lane, so lanes must already be 255 or less.
Bytes16 narrow(Words8 low, Words8 high) {
    return __builtin_shufflevector((Bytes16)low, (Bytes16)high, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18,
                                   20, 22, 24, 26, 28, 30);
}

// a * (256 - w) + b * w, rounded to 8 bits, lane by lane.
Words8 mix(Words8 a, Words8 b, Words8 w) {
    // The largest sum is 255 * 256 + 128 = 65408, which still fits 16 bits. For a = 100, b = 200,
    // w = 64: 19200 + 12800 + 128 = 32128, and shifting by 8 gives 125. A weight of 0 gives back a
    // exactly.
    return (a * (256 - w) + b * w + 128) >> 8;
}

// Straight ARGB over an opaque pixel (blue first in memory in both when swap).
uint32_t over(uint32_t under, uint32_t argb, bool swap) {
    const uint32_t a = argb >> 24;
    if (a == 0) return under;
    if (!swap) argb = (argb & 0xff00ff00u) | (argb >> 16 & 0xffu) | (argb & 0xffu) << 16;
    uint32_t out = under & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t o = argb >> shift & 0xff, u = under >> shift & 0xff;
        // Adding 127 rounds to nearest: 200 at alpha 128 over 100 is (25600 + 12700 + 127) / 255 =
        // 150. At alpha 255 the result is the overlay's own value.
        out |= ((o * a + u * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::open(SDL_Window* window) {
    // The window's own framebuffer, not an emulated GPU's texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Asked for after the hint, because SDL reads the hint when it creates the window's surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return nullptr;
    const uint32_t f = surface->format->format;
    // All the accepted formats take 32 bits a pixel, which the uint32_t writes and the 4-byte
    // steps in present() depend on.
    if (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) {
        return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window, true));
    }
    if (f == SDL_PIXELFORMAT_BGR888 || f == SDL_PIXELFORMAT_ABGR8888) {
        return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window, false));
    }
    return nullptr;
}

SurfacePresenter::SurfacePresenter(SDL_Window* window, bool swapRedAndBlue)
    : window_(window), swap_(swapRedAndBlue) {}

// Window pixel i of `to` samples source texels at (i + 0.5) * from / to - 0.5, in 1/256ths.
std::vector<SurfacePresenter::Step> SurfacePresenter::steps(int from, int to) {
    std::vector<Step> out(size_t(std::max(0, to)));
    for (int i = 0; i < to; ++i) {
        const int64_t at = (int64_t(2 * i + 1) * from * 128) / to - 128;
        // Division in C++ rounds toward zero, so negative positions are handled apart to round
        // down; this keeps the weight within 0 to 255. For from = 2, to = 4, window pixel 0 has at
        // = -64, so whole = -1, both texels clamp to 0 and the weight is 192. Pixel 1 has at = 64:
        // texels 0 and 1, weight 64. The clamp needs from to be at least 1.
        const int64_t whole = at >= 0 ? at / 256 : -((-at + 255) / 256);
        Step& s = out[size_t(i)];
        s.first = int(std::clamp<int64_t>(whole, 0, from - 1));
        s.second = int(std::clamp<int64_t>(whole + 1, 0, from - 1));
        s.weight = uint32_t(at - whole * 256);
    }
    return out;
}

void SurfacePresenter::upright(const engine::Texture& frame, int row,
                               const std::vector<uint32_t>* overlay) {
    const int stored = frame.rowsBottomUp() ? height_ - 1 - row : row;
    const uint8_t* from = frame.pixels() + size_t(stored) * width_ * 4;
    uint32_t* to = upright_.data() + size_t(row) * width_;
    int x = 0;
    for (; x + 4 <= width_; x += 4) {
        Bytes16 v;
        // Copied with memcpy because the row need not be aligned to 16 bytes.
        std::memcpy(&v, from + x * 4, 16);
        if (swap_) {
            // Exchanges bytes 0 and 2 of each pixel, red and blue, and leaves green and alpha in
            // place.
            v = __builtin_shufflevector(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        }
        std::memcpy(to + x, &v, 16);
    }
    for (; x < width_; ++x) {
        const uint8_t* p = from + x * 4;
        to[x] = swap_ ? uint32_t(p[2]) | p[1] << 8 | p[0] << 16 | uint32_t(p[3]) << 24
                      : uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
    }
    if (!overlay) return;
    const uint32_t* o = overlay->data() + size_t(row) * width_;
    // The row was just copied afresh from the frame; blending onto a row that already had the
    // overlay would apply it twice.
    for (x = 0; x < width_; ++x) {
        if (o[x] >> 24) to[x] = over(to[x], o[x], swap_);
    }
}

// Rows blended first, then columns, each with its 8-bit weight.
void SurfacePresenter::stretchRow(int windowRow, uint8_t* out) {
    const Step& r = rows_[size_t(windowRow)];
    const uint32_t* source = upright_.data() + size_t(r.first) * width_;
    // With weight 0, or at an edge where both rows are the same, blending would give back the
    // first row, so it is read directly.
    if (r.weight != 0 && r.second != r.first) {
        const uint32_t* lower = upright_.data() + size_t(r.second) * width_;
        const Words8 w = Words8{} + uint16_t(r.weight);
        int x = 0;
        for (; x + 4 <= width_; x += 4) {
            Bytes16 a, b;
            std::memcpy(&a, source + x, 16);
            std::memcpy(&b, lower + x, 16);
            const Bytes16 v =
                narrow(mix(widenLow(a), widenLow(b), w), mix(widenHigh(a), widenHigh(b), w));
            std::memcpy(between_.data() + x, &v, 16);
        }
        for (; x < width_; ++x) {
            uint32_t v = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t p = source[x] >> shift & 0xff, q = lower[x] >> shift & 0xff;
                v |= ((p * (256 - r.weight) + q * r.weight + 128) >> 8) << shift;
            }
            between_[size_t(x)] = v;
        }
        source = between_.data();
    }
    auto* to = reinterpret_cast<uint32_t*>(out);
    int x = 0;
    for (; x + 2 <= shownW_; x += 2) {
        const Step& c0 = columns_[size_t(x)];
        const Step& c1 = columns_[size_t(x + 1)];
        // Only two of the four pixels are filled, so widenLow() covers them and just 8 bytes are
        // stored below.
        const Pixels4 left = {source[c0.first], source[c1.first], 0, 0};
        const Pixels4 right = {source[c0.second], source[c1.second], 0, 0};
        const uint16_t w0 = uint16_t(c0.weight), w1 = uint16_t(c1.weight);
        const Words8 w = {w0, w0, w0, w0, w1, w1, w1, w1};
        const Bytes16 v =
            narrow(mix(widenLow((Bytes16)left), widenLow((Bytes16)right), w), Words8{});
        std::memcpy(to + x, &v, 8);
    }
    for (; x < shownW_; ++x) {
        const Step& c = columns_[size_t(x)];
        uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t p = source[c.first] >> shift & 0xff,
                           q = source[c.second] >> shift & 0xff;
            v |= ((p * (256 - c.weight) + q * c.weight + 128) >> 8) << shift;
        }
        to[x] = v;
    }
}

bool SurfacePresenter::present(const engine::Texture& frame, const SDL_Rect& shown,
                               const std::vector<uint32_t>* overlay, bool overlayChanged,
                               bool exposed) {
    // Fetched on each call, since SDL invalidates the surface when the window is resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || frame.isEmpty()) return false;
    if (frame.width() != width_ || frame.height() != height_) {
        width_ = frame.width();
        height_ = frame.height();
        upright_.assign(size_t(width_) * height_, 0);
        between_.assign(size_t(width_), 0);
        // Zero makes the whole frame count as changed, and the zero width below makes the tables,
        // which depend on the frame's size, be built again.
        sent_ = 0;
        shownW_ = 0;
    }
    if (shown.x != shownX_ || shown.y != shownY_ || shown.w != shownW_ || shown.h != shownH_) {
        shownX_ = shown.x, shownY_ = shown.y, shownW_ = shown.w, shownH_ = shown.h;
        columns_ = steps(width_, shownW_);
        rows_ = steps(height_, shownH_);
        // The picture moved or changed size, so the old one must be cleared and every row drawn.
        exposed = true;
    }
    // The frame's rows that changed, upright: row r of the picture is stored row height-1-r.
    const engine::PixelRect stored = sent_ == 0 || overlayChanged
                                         ? engine::PixelRect(0, 0, width_, height_)
                                         : frame.changedSince(sent_);
    sent_ = frame.version();
    // An exposed window is redrawn even if the frame is unchanged, since upright_ still holds the
    // rows from earlier calls.
    if (stored.isEmpty() && !exposed) return false;
    // Flipping a half-open range swaps its ends: at height 100, stored rows 10 to 19 (y0 = 10, y1
    // = 20) become upright rows 80 to 89, so first = 80 and end = 90.
    const int first = frame.rowsBottomUp() ? height_ - stored.y1 : stored.y0;
    const int end = frame.rowsBottomUp() ? height_ - stored.y0 : stored.y1;
    for (int r = first; r < end; ++r) upright(frame, r, overlay);

    // The window rows that read any of them.
    int windowFirst = 0, windowEnd = shownH_;
    // Both texel indices never decrease down the table, so the rows concerned are one run. With 2
    // frame rows on 4 window rows and only row 1 changed, window rows 1 to 3 are redrawn. When
    // shrinking, the run can be empty.
    if (!exposed) {
        while (windowFirst < shownH_ && rows_[size_t(windowFirst)].second < first) ++windowFirst;
        windowEnd = windowFirst;
        while (windowEnd < shownH_ && rows_[size_t(windowEnd)].first < end) ++windowEnd;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    // Only when every row is about to be redrawn; otherwise it would erase rows that stay as they
    // are.
    if (exposed) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = windowFirst; y < windowEnd; ++y) {
        const int windowY = shownY_ + y;
        if (windowY < 0 || windowY >= surface->h) continue;
        uint8_t* out = pixels + size_t(windowY) * surface->pitch + size_t(shownX_) * 4;
        // At equal sizes steps() would give texel i with weight 0 for each pixel i, so a copy
        // gives the same picture.
        if (shownW_ == width_ && shownH_ == height_) {
            std::memcpy(out, upright_.data() + size_t(y) * width_, size_t(width_) * 4);
        } else {
            stretchRow(y, out);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // The black border was redrawn too, so the whole window is sent, not just the picture's rows.
    if (exposed) return SDL_UpdateWindowSurface(window_) == 0;
    const SDL_Rect area{shownX_, shownY_ + windowFirst, shownW_, windowEnd - windowFirst};
    return area.h > 0 && SDL_UpdateWindowSurfaceRects(window_, &area, 1) == 0;
}

}  // namespace desktop
