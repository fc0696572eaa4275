// The game as the desktop runs it: started as the real host starts it, advanced one frame
// at a time, and fed the input a host delivers. Every input is also recorded, if asked.
#pragma once

#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/touch.h"

namespace desktop {

class Recorder;

class Session {
public:
    explicit Session(Recorder* recorder);  // null: nothing is recorded

    // Life
    void start(int width, int height);  // the renderer's init with the surface size
    void stop();                        // drops every scene; the log stays
    void frame();                       // the host renderer's frame: one tick while animating
    unsigned long frames() const { return frames_; }
    void setAfterFrame(std::function<void()> f) { afterFrame_ = std::move(f); }  // each frame

    // Input (one finger: began, moved or ended at a design point, origin bottom-left)
    void touch(engine::TouchPhase phase, engine::Vec2 designPoint);
    void back();
    void background();  // once; again only after a foreground
    void foreground();
    bool inBackground() const { return inBackground_; }

    // The host's native callbacks
    void hostScale(const std::string& text);
    void adAvailable();
    void adShown();

private:
    Recorder* recorder_;
    std::function<void()> afterFrame_;
    unsigned long frames_ = 0;
    bool inBackground_ = false;
    bool started_ = false;
};

}  // namespace desktop
