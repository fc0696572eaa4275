#include "host_callbacks.h"

#include "engine/director.h"
#include "engine/message_box.h"
#include "engine/settings.h"
#include "shell/ScreenMetrics.h"

namespace {

// The message box and the store belong to the game thread. A host may call back far more
// often than the game draws, so reports are coalesced there: one message box of each kind
// waits at most, and the store is written once a frame at most, with the latest value.
void reportAdAvailability(bool available, const char* message) {
    engine::Director& director = engine::Director::instance();
    director.runLatestOnGameThread(message, [message] { engine::messageBox(message, message); });
    director.runLatestOnGameThread("isAdColonyAdAvailable", [available] {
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
