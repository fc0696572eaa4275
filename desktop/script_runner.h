// Plays a script into a session a frame at a time: the commands that are due, then one
// frame, until a wait, a tap or a drag asks for frames to pass.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/touch.h"
#include "script.h"

namespace desktop {

class HostLog;
class Session;

class ScriptRunner {
public:
    enum class Status { Running, Finished, Failed, Quit };

    // The log must keep its lines (HostLog::keepLines) from before the game starts.
    ScriptRunner(std::string scriptName, std::vector<Command> commands, Session& session,
                 HostLog& log);

    Status beforeFrame();  // Running: the caller runs one frame now
    const std::string& failure() const { return failure_; }  // file:line: command: what was seen

private:
    struct Step {
        enum Kind { Frames, Touch, Run } kind;
        const Command* command;
        long frames = 0;                                       // Frames
        engine::TouchPhase phase = engine::TouchPhase::Began;  // Touch
        engine::Vec2 point{};                                  // Touch
    };

    void expand(const Command& command);
    bool run(const Command& command);  // false: failed (failure_ says why)
    bool fail(const Command& command, const std::string& seen);

    std::string scriptName_;
    std::vector<Command> commands_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    long framesLeft_ = 0;
    bool quit_ = false;
    Session& session_;
    HostLog& log_;
    int markLine_ = 0;  // the last expect-log that passed, or 0
    std::string failure_;
};

}  // namespace desktop
