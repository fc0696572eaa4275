// Writes a session's input as a script, with the waits between events, as it happens.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "script.h"

namespace desktop {

class Recorder {
public:
    // Null when the file cannot be written; header lines go in as comments.
    static std::unique_ptr<Recorder> open(const std::string& path,
                                          const std::vector<std::string>& header);
    ~Recorder();

    void record(const Command& command, unsigned long frame);  // at that frame of the session
    void finish(unsigned long frame);                          // the time after the last event

private:
    explicit Recorder(std::FILE* file) : file_(file) {}
    void waitUntil(unsigned long frame);
    void writeLine(const std::string& line);

    std::FILE* file_;
    unsigned long frame_ = 0;
    bool failed_ = false;
};

}  // namespace desktop
