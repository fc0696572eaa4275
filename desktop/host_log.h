// The desktop's log sink: tagged lines to a file or standard error, and the lines a
// script's expectations look at.
#pragma once

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace desktop {

class HostLog : public engine::LogSink {
public:
    explicit HostLog(std::FILE* out);  // not owned; stays open while the log lives
    void write(std::string_view tag, std::string_view line) override;  // "[tag] line", any thread

    // What expectations look at: the lines after the last one taken
    void keepLines(bool keep);                                     // off: nothing is kept
    std::optional<std::string> find(std::string_view text) const;  // the first line holding text
    std::optional<std::string> take(std::string_view text);  // the same; later looks start after it
    std::vector<std::string> lines() const;

private:
    mutable std::mutex mutex_;
    std::FILE* out_;
    bool keep_ = false;
    std::vector<std::string> kept_;
};

}  // namespace desktop
