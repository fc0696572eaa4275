/*
 * Opens an SDL window and drives the game in it, one pass of the loop per frame. Each pass drains
 * the events, lets an optional script act, steps the session, advances the overlay and then
 * presents. Drawing goes either through a renderer or straight into the window's pixels, as
 * settled when the window opens. Drawing and mouse input place the frame with the same rectangle,
 * so a click lands on what is shown under it. Flags set while handling events, for a press in
 * progress and an exposed window, carry over to later events and to presenting.
 */
#include "window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/texture.h"
#include "frame_clock.h"
#include "script_runner.h"
#include "session.h"
#include "window_shape.h"

namespace desktop {

// The overlay shares the frame's pixels; it follows the frame's size once the game draws.
Window::Window(int surfaceWidth, int surfaceHeight)
    : surfaceWidth_(surfaceWidth), surfaceHeight_(surfaceHeight), overlay_(1024, 768) {}

std::unique_ptr<Window> Window::open(int surfaceWidth, int surfaceHeight,
                                     const std::string& iconFile, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    // SDL falls back on a driver without a screen by itself; only on request is that a window.
    const std::string driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset, so a screenless driver is refused then; any
    // non-empty value lets it through.
    if ((driver == "offscreen" || driver == "dummy") && !(requested && *requested)) {
        // No Window exists yet to undo the init in its destructor, so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "only SDL's " + driver + " video driver is available";
        return nullptr;
    }
    // From here on the destructor releases everything, the video subsystem included, so later
    // failures just return.
    std::unique_ptr<Window> window(new Window(surfaceWidth, surfaceHeight));

    // The surface size, shrunk to fit the screen if it must be.
    int width = surfaceWidth, height = surfaceHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Never enlarges, and leaves a tenth of the screen free. A 1024x768 surface on a usable
        // 1280x720 gives min(1, 1.125, 0.84375), so the window opens at 864x648.
        const double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
        width = std::max(1, int(width * fit));
        height = std::max(1, int(height * fit));
    }
    // SDL reads this hint when a texture is created, so it has to be set before any texture
    // exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window->window_ = SDL_CreateWindow("Moonbloom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, SDL_WINDOW_RESIZABLE);
    // A GPU's renderer; without one the window's own pixels; SDL's software renderer when
    // they are in a format the window host does not write.
    if (window->window_) window->renderer_ = FrameUpload::createGpuRenderer(window->window_);
    if (window->window_ && !window->renderer_) {
        window->surface_ = SurfacePresenter::open(window->window_);
        if (!window->surface_)
            window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window->renderer_ && !window->surface_) {
        // Copied before the return, because destroying the window makes further SDL calls.
        why = SDL_GetError();
        return nullptr;
    }
    // The baseline against which the first resize is measured.
    window->windowWidth_ = width;
    window->windowHeight_ = height;
    engine::Image icon = engine::Image::loadPngFile(iconFile);
    if (!icon.pixels.empty()) {
        // The surface borrows the icon's pixels instead of copying them, so the image must outlive
        // it.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                               icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface) SDL_SetWindowIcon(window->window_, surface);
        SDL_FreeSurface(surface);
    }
    return window;
}

Window::~Window() {
    frame_.release();
    // Textures go before their renderer, and the renderer before its window.
    if (overlayTexture_) SDL_DestroyTexture(overlayTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::run(Session& session, ScriptRunner* script) {
    const double ticksPerFrame = double(SDL_GetPerformanceFrequency()) * kFrameSeconds;
    double due = double(SDL_GetPerformanceCounter());
    while (true) {
        if (!handleEvents(session)) return 0;
        if (script) {
            switch (script->beforeFrame()) {
                case ScriptRunner::Status::Running:
                    break;
                case ScriptRunner::Status::Finished:
                    // Later passes then skip the script altogether.
                    script = nullptr;  // the window stays for the player
                    break;
                case ScriptRunner::Status::Quit:
                    return 0;
                case ScriptRunner::Status::Failed:
                    std::fprintf(stderr, "moonbloom: %s\n", script->failure().c_str());
                    return 1;
            }
        }
        session.frame();
        overlay_.advance(kFrameSeconds);
        present();

        // Real time: wait for the next frame's moment; after a long stall start afresh.
        due += ticksPerFrame;
        // The due time advances by whole frames, not from when the wait ended, so rounding in the
        // delay does not add up. A loop up to ten frames late catches up by running frames without
        // waiting; beyond that the backlog is dropped.
        const double now = double(SDL_GetPerformanceCounter());
        if (now < due)
            SDL_Delay(Uint32((due - now) * 1000 / double(SDL_GetPerformanceFrequency())));
        else if (now - due > 10 * ticksPerFrame)
            due = now;
    }
}

SDL_Rect Window::frameRect(int width, int height) const {
    // A 1000x600 window with a 1024x768 surface scales by 0.78125: the frame is 800x600 at x 100,
    // with a bar on either side.
    const Box b = fittedFrame({width, height}, {surfaceWidth_, surfaceHeight_});
    return {b.x, b.y, b.width, b.height};
}

void Window::keepShape(int width, int height) {
    // Going from 1024x768 to 1200x768 keeps the width, and the height becomes 900. On a tie the
    // width wins.
    const Extent kept =
        keptShape({windowWidth_, windowHeight_}, {width, height}, {surfaceWidth_, surfaceHeight_});
    windowWidth_ = kept.width;
    windowHeight_ = kept.height;
    if (kept.width != width || kept.height != height)
        SDL_SetWindowSize(window_, kept.width, kept.height);
}

engine::Vec2 Window::designPoint(int x, int y) const {
    int width = 1, height = 1;
    SDL_GetWindowSize(window_, &width, &height);
    const SDL_Rect r = frameRect(width, height);
    // Window units become surface units measured from the frame's top left. With an 800 wide frame
    // at x 100 and a 1024 wide surface, x 500 becomes 512. Points on the bars are not clamped and
    // fall outside the surface. The division holds because the frame is at least 1 by 1.
    const engine::Vec2 view(float(x - r.x) * float(surfaceWidth_) / float(r.w),
                            float(y - r.y) * float(surfaceHeight_) / float(r.h));
    return engine::Director::instance().convertToGL(view);
}

void Window::pressed(Session& session, int x, int y) {
    int width = 1, height = 1;
    SDL_GetWindowSize(window_, &width, &height);
    const SDL_Rect r = frameRect(width, height);
    // The overlay is asked first, in its own pixels, which follow the frame's size and not the
    // surface's.
    const float fx = float(x - r.x) * float(overlay_.width()) / float(r.w);
    const float fy = float(y - r.y) * float(overlay_.height()) / float(r.h);
    if (overlay_.press(fx, fy)) {
        press_ = Press::Overlay;
        return;
    }
    // Remembered until release, so the moves and the end go to whoever took the press.
    press_ = Press::Game;
    session.touch(engine::TouchPhase::Began, designPoint(x, y));
}

bool Window::handleEvents(Session& session) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // Events still queued behind the quit are left unhandled.
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) session.background();
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) session.foreground();
                if (event.window.event == SDL_WINDOWEVENT_RESIZED)
                    keepShape(event.window.data1, event.window.data2);
                // Stays set until the next present, which must then draw even if neither frame nor
                // overlay changed.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    exposed_ = true;
                break;
            case SDL_KEYDOWN:
                // Holding the key down counts as one press.
                if (!event.key.repeat &&
                    (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE))
                    session.back();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A second press is ignored while one is in progress, since the game sees a single
                // finger.
                if (event.button.button == SDL_BUTTON_LEFT && press_ == Press::None)
                    pressed(session, event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (press_ == Press::Game)
                    session.touch(engine::TouchPhase::Moved,
                                  designPoint(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                // A press that began in the game ends there, whatever opened over it since.
                if (press_ == Press::Game)
                    session.touch(engine::TouchPhase::Ended,
                                  designPoint(event.button.x, event.button.y));
                press_ = Press::None;
                break;
            default:
                break;
        }
    }
    return true;
}

// Only a frame that changed, a new overlay or an exposed window is presented.
void Window::present() {
    const engine::Texture& frame = engine::Director::instance().frame();
    if (!frame.isEmpty()) overlay_.resize(frame.width(), frame.height());
    if (surface_) {
        int width = 1, height = 1;
        SDL_GetWindowSize(window_, &width, &height);
        const bool overlayChanged = overlay_.takeChanged();
        if (overlayChanged) overlay_.paint(overlayPixels_);
        surface_->present(frame, frameRect(width, height),
                          overlay_.isEmpty() ? nullptr : &overlayPixels_, overlayChanged, exposed_);
        exposed_ = false;
        return;
    }
    // Both answers are fetched before the test, so a changed frame cannot short-circuit the
    // overlay's, which is needed again below.
    const bool frameChanged = frame_.update(renderer_, frame);
    const bool overlayChanged = overlay_.takeChanged();
    if (!frameChanged && !overlayChanged && !exposed_) return;
    exposed_ = false;
    int width = 1, height = 1;
    // Drawing measures the renderer's output while the mouse code measures the window; each fits
    // the frame in its own units.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect shown = frameRect(width, height);
    // Clearing is needed only where bars show beside the frame.
    if (shown.w != width || shown.h != height) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    frame_.draw(renderer_, shown);
    if (overlayChanged) {
        const int w = overlay_.width(), h = overlay_.height();
        // The texture is reused until the overlay's size changes.
        if (!overlayTexture_ || w != overlayWidth_ || h != overlayHeight_) {
            if (overlayTexture_) SDL_DestroyTexture(overlayTexture_);
            overlayTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_STREAMING, w, h);
            SDL_SetTextureBlendMode(overlayTexture_, SDL_BLENDMODE_BLEND);
            overlayWidth_ = w;
            overlayHeight_ = h;
        }
        overlay_.paint(overlayPixels_);
        SDL_UpdateTexture(overlayTexture_, nullptr, overlayPixels_.data(), w * 4);
    }
    // When only the frame changed, the overlay is drawn again from the texture kept earlier,
    // because the whole picture is rebuilt for each present.
    if (overlayTexture_ && !overlay_.isEmpty())
        SDL_RenderCopy(renderer_, overlayTexture_, nullptr, &shown);
    SDL_RenderPresent(renderer_);
}

}  // namespace desktop
