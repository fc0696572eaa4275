// The window host without a GPU stretches only the frame's changed rows into the window: the
// window must then hold what stretching the whole frame gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/ref.h"
#include "engine/texture.h"
#include "surface_presenter.h"

namespace {

using desktop::SurfacePresenter;
using engine::RefPtr;
using engine::Texture;

// Provides hidden windows on SDL's offscreen driver and reads back what they show. Presenters and
// frames are locals of the test, so they are gone before TearDown destroys the windows under them.
class SurfacePresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is chosen while the video subsystem starts, so the hint has to be set first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        // The windows go before the subsystem they belong to is shut down.
        for (SDL_Window* w : windows_) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        engine::AutoreleasePool::instance().drain();
    }

    SDL_Window* window() {
        SDL_Window* w = SDL_CreateWindow("test", 0, 0, kWindowW, kWindowH, SDL_WINDOW_HIDDEN);
        windows_.push_back(w);
        return w;
    }
    static std::vector<uint8_t> shownPixels(SDL_Window* w) {
        SDL_Surface* s = SDL_GetWindowSurface(w);
        std::vector<uint8_t> out;
        for (int y = 0; y < s->h; ++y) {
            // Rows are copied one at a time because pitch, the distance between rows, may exceed
            // the width times 4, and padding bytes must not enter the comparison.
            const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
            out.insert(out.end(), row, row + size_t(s->w) * 4);
        }
        return out;
    }

    static constexpr int kWindowW = 200, kWindowH = 150;
    std::vector<SDL_Window*> windows_;
};

// An odd stretch, bars around it, rows changed in the middle and at both ends.
TEST_F(SurfacePresenterTest, ChangedRowsStretchAsTheWholeFrameWould) {
    RefPtr<Texture> frame(Texture::create(64, 48));
    frame->setRowsBottomUp(true);
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    uint8_t* p = frame->mutablePixels();
    for (int i = 0; i < 64 * 48 * 4; ++i) p[i] = uint8_t(rng());
    // Lies inside the 200 x 150 window with bars on all sides. 157 / 64 and 113 / 48 are not whole
    // numbers, so neighbouring rows of the frame do not map to equal shares of the window.
    const SDL_Rect shown{21, 17, 157, 113};

    SDL_Window* partial = window();
    std::unique_ptr<SurfacePresenter> a = SurfacePresenter::open(partial);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->present(*frame, shown, nullptr, false, true));
    EXPECT_FALSE(a->present(*frame, shown, nullptr, false, false)) << "nothing changed";

    // The end row is not included: these are rows 20 to 22, row 0 and row 47.
    for (const engine::PixelRect& rows :
         {engine::PixelRect(0, 20, 64, 23), engine::PixelRect(0, 0, 64, 1),
          engine::PixelRect(0, 47, 64, 48)}) {
        Texture::startChangePeriod();
        uint8_t* q = frame->mutablePixels(rows);
        // q points to the start of the frame even though a rectangle was asked for, so y counts
        // from the frame's first row.
        for (int y = rows.y0; y < rows.y1; ++y)
            for (int x = 0; x < 64 * 4; ++x) q[(y * 64) * 4 + x] = uint8_t(rng());
        EXPECT_TRUE(a->present(*frame, shown, nullptr, false, false));
    }

    SDL_Window* whole = window();
    // Opened after the last edit, so this window is drawn once, from the final frame, and serves
    // as the reference.
    std::unique_ptr<SurfacePresenter> b = SurfacePresenter::open(whole);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->present(*frame, shown, nullptr, false, true));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two lists of 120000 bytes.
    EXPECT_TRUE(shownPixels(partial) == shownPixels(whole));
}

}  // namespace
