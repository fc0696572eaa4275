/*
 * Sends each notice to the presenter currently installed, which writes it to the log until another
 * one is installed, and also offers a presenter that keeps its notices in a list.
 */
#include "engine/message_box.h"

#include "engine/log.h"
#include "services/service_slot.h"

namespace engine {

namespace {

class LoggedMessageBox : public MessageBoxPresenter {
public:
    void show(const std::string& message, const std::string& title) override {
        log(kEngineTag, "message box \"%s\": %s", title.c_str(), message.c_str());
    }
};

}  // namespace

template <>
struct DefaultBackend<MessageBoxPresenter> {
    using type = LoggedMessageBox;
};
template class Service<MessageBoxPresenter>;

void messageBox(const std::string& message, const std::string& title) {
    // Host callbacks show notices from their own thread: the presenter is held while it shows.
    MessageBoxPresenter::shared()->show(message, title);
}

void RecordingMessageBox::show(const std::string& message, const std::string& title) {
    std::lock_guard lock(mutex_);
    shown_.push_back(ShownMessage{message, title});
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on showing
// notices.
std::vector<ShownMessage> RecordingMessageBox::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

}  // namespace engine
