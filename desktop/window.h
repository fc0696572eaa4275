// The window runner: an SDL2 window showing the frame stretched to it, the mouse as one
// finger, Escape and Backspace as the back key, minimise as background; 60 frames a second.
// The window keeps the surface's shape when resized, so the picture is never squashed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "frame_upload.h"
#include "overlay.h"
#include "surface_presenter.h"

struct SDL_Rect;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

class ScriptRunner;
class Session;

class Window {
public:
    // Null when there is no display to open a window on; `why` says what failed. The icon is a
    // PNG (her face); a missing one leaves the system's.
    static std::unique_ptr<Window> open(int surfaceWidth, int surfaceHeight,
                                        const std::string& iconFile, std::string& why);
    ~Window();

    Overlay& overlay() { return overlay_; }

    // Runs until the window closes (0), a script quits (0) or fails (1).
    int run(Session& session, ScriptRunner* script);

private:
    Window(int surfaceWidth, int surfaceHeight);
    bool handleEvents(Session& session);  // false: the window was closed
    void pressed(Session& session, int x, int y);
    engine::Vec2 designPoint(int x, int y) const;
    SDL_Rect frameRect(int width, int height) const;  // the surface's shape, centred in a size
    void keepShape(int width, int height);            // the side the user did not drag follows
    void present();

    int surfaceWidth_, surfaceHeight_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    FrameUpload frame_;                          // with a renderer
    std::unique_ptr<SurfacePresenter> surface_;  // or straight into the window's pixels
    bool exposed_ = true;  // the window must be drawn again whatever the frame did
    SDL_Texture* overlayTexture_ = nullptr;
    int overlayWidth_ = 0, overlayHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;  // as last kept
    Overlay overlay_;
    std::vector<uint32_t> overlayPixels_;
    enum class Press { None, Game, Overlay } press_ = Press::None;
};

}  // namespace desktop
