// A modal notice from the host's platform: shown by the host, recorded in tests.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/service.h"

namespace engine {

// A service (instance, install); the default backend turns the notice into a log line.
class MessageBoxPresenter : public Service<MessageBoxPresenter> {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual void show(const std::string& message, const std::string& title) = 0;
};

void messageBox(const std::string& message, const std::string& title);  // from any thread

struct ShownMessage {
    std::string message, title;
};

class RecordingMessageBox : public MessageBoxPresenter {
public:
    void show(const std::string& message, const std::string& title) override;
    std::vector<ShownMessage> shown() const;

private:
    mutable std::mutex mutex_;
    std::vector<ShownMessage> shown_;
};

}  // namespace engine
