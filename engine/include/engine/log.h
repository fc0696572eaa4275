// Tagged diagnostic lines, sent to one sink (stderr by default, a recorder in tests).
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/service.h"

namespace engine {

// A service (instance, install); the default backend writes "[tag] line" to stderr.
class LogSink : public Service<LogSink> {
public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view tag, std::string_view line) = 0;
};

// Writing
void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logLine(std::string_view tag, std::string_view line);
inline constexpr const char* kEngineTag = "engine";

struct LogEntry {
    std::string tag;
    std::string line;
};

// Keeps every line; safe to write from any thread.
class RecordingLogSink : public LogSink {
public:
    void write(std::string_view tag, std::string_view line) override;
    std::vector<LogEntry> entries() const;
    bool contains(std::string_view text) const;  // some line holds text
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
