#include "recorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "frame_clock.h"

namespace desktop {

std::unique_ptr<Recorder> Recorder::open(const std::string& path,
                                         const std::vector<std::string>& header) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return nullptr;
    std::unique_ptr<Recorder> recorder(new Recorder(file));
    for (const std::string& line : header) recorder->writeLine("# " + line);
    return recorder;
}

Recorder::~Recorder() {
    std::fclose(file_);
}

void Recorder::record(const Command& command, unsigned long frame) {
    waitUntil(frame);
    writeLine(formatCommand(command));
}

void Recorder::finish(unsigned long frame) {
    waitUntil(frame);
}

void Recorder::waitUntil(unsigned long frame) {
    if (frame <= frame_) return;
    // Four decimals are plenty: a replay rounds the wait back to whole frames.
    const double seconds = std::round(double(frame - frame_) * kFrameSeconds * 1e4) / 1e4;
    frame_ = frame;
    writeLine("wait " + formatNumber(seconds));
}

void Recorder::writeLine(const std::string& line) {
    // Flushed line by line: whatever happens to the session, what it recorded stays.
    if (std::fprintf(file_, "%s\n", line.c_str()) < 0 || std::fflush(file_) != 0) {
        if (!failed_) std::fprintf(stderr, "moonbloom: recording: %s\n", std::strerror(errno));
        failed_ = true;
    }
}

}  // namespace desktop
