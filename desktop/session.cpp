/*
 * Passes each input to the native function a host would call, then, if there is a recorder,
 * records it as a Command stamped with frames_. That stamp is the number of frames finished before
 * the input, so it places the input between two frames. Touches arrive in design points and are
 * converted to pixels for the native side only.
 */
#include "session.h"

#include "engine/director.h"
#include "engine/log.h"
#include "host_callbacks.h"
#include "host_features.h"
#include "native_init.h"
#include "recorder.h"

namespace desktop {
namespace {

// The line is left at 0, the mark of a command made in code.
Command commandOf(Op op, std::vector<double> numbers = {}, std::string text = {}) {
    Command command;
    command.op = op;
    command.numbers = std::move(numbers);
    command.text = std::move(text);
    return command;
}

}  // namespace

Session::Session(Recorder* recorder) : recorder_(recorder) {}

void Session::start(int width, int height) {
    nativeInit(width, height);
    started_ = true;
}

void Session::stop() {
    // Makes a second stop, or one without a start, do nothing.
    if (!started_) return;
    nativeShutdown();
    started_ = false;
}

void Session::frame() {
    nativeRender();
    ++frames_;
    // Called after the count went up, so the callback sees frames() with this frame included. An
    // empty std::function would throw if called, hence the test.
    if (afterFrame_) afterFrame_();
}

void Session::touch(engine::TouchPhase phase, engine::Vec2 designPoint) {
    const engine::Vec2 pixels = engine::Director::instance().convertToUI(designPoint);
    switch (phase) {
        case engine::TouchPhase::Began:
            nativeTouchDown(0, pixels.x, pixels.y);
            break;
        case engine::TouchPhase::Moved:
            nativeTouchMove(0, pixels.x, pixels.y);
            break;
        case engine::TouchPhase::Ended:
            nativeTouchUp(0, pixels.x, pixels.y);
            break;
        case engine::TouchPhase::Cancelled:
            nativeTouchCancel(0, pixels.x, pixels.y);
            break;
    }
    if (!recorder_) return;
    // Op has no cancel, so Ended and Cancelled are both recorded as Up.
    const Op op = phase == engine::TouchPhase::Began   ? Op::Down
                  : phase == engine::TouchPhase::Moved ? Op::Move
                                                       : Op::Up;
    recorder_->record(commandOf(op, {designPoint.x, designPoint.y}), frames_);
}

void Session::back() {
    nativeBackKey();
    if (recorder_) recorder_->record(commandOf(Op::Back), frames_);
}

void Session::background() {
    // A repeat is neither delivered nor recorded, so pauses and resumes strictly alternate,
    // beginning with a pause.
    if (inBackground_) return;
    inBackground_ = true;
    nativePause();
    if (recorder_) recorder_->record(commandOf(Op::Background), frames_);
}

void Session::foreground() {
    if (!inBackground_) return;
    inBackground_ = false;
    nativeResume();
    if (recorder_) recorder_->record(commandOf(Op::Foreground), frames_);
}

void Session::hostScale(const std::string& text) {
    // Logged before the call, so this line stands ahead of whatever the callback logs itself.
    engine::log(kHostTag, "callback hostScaleMyView (\"%s\")", text.c_str());
    hostScaleMyView(text.c_str());
    if (recorder_) recorder_->record(commandOf(Op::HostScale, {}, text), frames_);
}

void Session::adAvailable() {
    engine::log(kHostTag, "callback hostAdColonyAdAvailable");
    hostAdColonyAdAvailable();
    if (recorder_) recorder_->record(commandOf(Op::HostAdAvailable), frames_);
}

void Session::adShown() {
    engine::log(kHostTag, "callback hostAdColonyVideoShown");
    hostAdColonyVideoShown();
    if (recorder_) recorder_->record(commandOf(Op::HostAdShown), frames_);
}

}  // namespace desktop
