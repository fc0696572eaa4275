/*
 * Formats messages printf-style and passes them to the shared sink, stderr by default. The
 * recording sink keeps entries in memory under a mutex instead.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

#include "services/service_slot.h"

namespace engine {

namespace {

class StderrSink : public LogSink {
public:
    void write(std::string_view tag, std::string_view line) override {
        // A string_view need not end in a null, so the lengths are passed as precisions.
        std::fprintf(stderr, "[%.*s] %.*s\n", int(tag.size()), tag.data(), int(line.size()),
                     line.data());
    }
};

}  // namespace

template <>
struct DefaultBackend<LogSink> {
    using type = StderrSink;
};
template class Service<LogSink>;

void log(const char* tag, const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line;
    if (length > 0) {
        line.resize(size_t(length));
        // The extra 1 makes room for the terminator: "x=%d" with 42 measures 4 and is given 5.
        // Without it the last character would be cut.
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    va_end(args);
    logLine(tag ? tag : "", line);
}

void logLine(std::string_view tag, std::string_view line) {
    // Lines come from any thread: the sink is held while it writes, whatever is installed.
    LogSink::shared()->write(tag, line);
}

void RecordingLogSink::write(std::string_view tag, std::string_view line) {
    std::lock_guard lock(mutex_);
    entries_.push_back(LogEntry{std::string(tag), std::string(line)});
}

std::vector<LogEntry> RecordingLogSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool RecordingLogSink::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const LogEntry& e : entries_) {
        if (e.line.find(text) != std::string::npos) return true;
    }
    return false;
}

void RecordingLogSink::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
