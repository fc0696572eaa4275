// Plays a script into a session a frame at a time: the commands that are due, then one
// frame, until a wait, a tap or a drag asks for frames to pass. Commands are read from the
// script as they come due, so a long script takes no more memory than a short one.
#pragma once

#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "script.h"

namespace desktop {

class HostLog;
class Session;

class ScriptRunner {
public:
    enum class Status { Running, Finished, Failed, Quit };

    // `in` holds a script checkScript passed, and `lastLookFor` is what that found; the
    // runner has the log keep the lines those expectations look for, from now on.
    ScriptRunner(std::string scriptName, std::unique_ptr<std::istream> in,
                 std::map<std::string, int> lastLookFor, Session& session, HostLog& log);

    Status beforeFrame();  // Running: the caller runs one frame now
    const std::string& failure() const { return failure_; }  // file:line: command: what was seen

private:
    bool stepCommand();                      // the next piece of the command; false when it is done
    bool run(const Command& command);        // false: failed (failure_ says why)
    void lookedFor(const Command& command);  // an expectation of the log has run
    bool fail(const Command& command, const std::string& seen);

    std::string scriptName_;
    std::unique_ptr<std::istream> in_;
    ScriptReader reader_;
    std::map<std::string, int> lastLookFor_;
    std::optional<Command> command_;  // the one being played
    long piece_ = 0;                  // of command_
    long framesLeft_ = 0;
    bool quit_ = false;
    Session& session_;
    HostLog& log_;
    int markLine_ = 0;  // the last expect-log that passed, or 0
    std::string failure_;
};

}  // namespace desktop
