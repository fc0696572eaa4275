// The desktop's log sink: tagged lines to a file or standard error, and the lines a
// script's expectations can still look at.
#pragma once

#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace desktop {

class HostLog : public engine::LogSink {
public:
    explicit HostLog(std::FILE* out);  // not owned; stays open while the log lives
    void write(std::string_view tag, std::string_view line) override;  // "[tag] line", any thread

    // What expectations look at: the lines after the last one taken that hold a text still
    // looked for; no other line is kept, so a long session keeps little.
    void lookFor(std::set<std::string> texts);     // the texts; lines are kept from now on
    void stopLookingFor(const std::string& text);  // and lines only it needed go
    std::optional<std::string> find(std::string_view text) const;  // the first line holding text
    std::optional<std::string> take(std::string_view text);  // the same; later looks start after it

    // For messages: every line written after the last one taken, kept or not
    unsigned long linesSinceTaken() const;
    std::vector<std::string> recentLines() const;  // the last few of them

private:
    struct Line {
        unsigned long number;  // 1 for the first line written
        std::string text;
    };
    bool looksFor(const std::string& line) const;

    mutable std::mutex mutex_;
    std::FILE* out_;
    std::set<std::string> texts_;
    std::deque<Line> kept_;
    std::deque<Line> recent_;
    unsigned long written_ = 0;
    unsigned long taken_ = 0;  // the number of the last line taken
};

}  // namespace desktop
