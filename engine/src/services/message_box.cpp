#include "engine/message_box.h"

#include "engine/log.h"

namespace engine {

namespace {

std::mutex presenterMutex;
std::shared_ptr<MessageBoxPresenter> presenter;

}  // namespace

void messageBox(const std::string& message, const std::string& title) {
    std::shared_ptr<MessageBoxPresenter> shown;
    {
        std::lock_guard lock(presenterMutex);
        shown = presenter;
    }
    if (shown) {
        shown->show(message, title);
    } else {
        log(kEngineTag, "message box \"%s\": %s", title.c_str(), message.c_str());
    }
}

void setMessageBoxPresenter(std::shared_ptr<MessageBoxPresenter> p) {
    std::lock_guard lock(presenterMutex);
    presenter = std::move(p);
}

void RecordingMessageBox::show(const std::string& message, const std::string& title) {
    std::lock_guard lock(mutex_);
    shown_.push_back(ShownMessage{message, title});
}

std::vector<ShownMessage> RecordingMessageBox::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

}  // namespace engine
