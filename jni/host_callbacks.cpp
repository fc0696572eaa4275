#include "host_callbacks.h"

#include "engine/director.h"
#include "engine/message_box.h"
#include "engine/settings.h"
#include "shell/ScreenMetrics.h"

namespace {

// The message box and the store belong to the game thread.
void reportAdAvailability(bool available, const char* message) {
    engine::Director::instance().runOnGameThread([available, message] {
        engine::messageBox(message, message);
        engine::Settings::instance().setBool("isAdColonyAdAvailable", available);
        engine::Settings::instance().flush();
    });
}

}  // namespace

void hostScaleMyView(const char* text) {
    requestViewScale(text);
}

void hostAdColonyAdAvailable() {
    reportAdAvailability(true, "AdColony ad Available");
}

void hostAdColonyVideoShown() {
    reportAdAvailability(false, "AdColony Video Compelte");
}
