#include "script_runner.h"

#include <algorithm>
#include <optional>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "frame_clock.h"
#include "host_log.h"
#include "session.h"

namespace desktop {
namespace {

using engine::TouchPhase;
using engine::Vec2;

constexpr size_t kLinesShownOnFailure = 5;

Vec2 pointAt(const Command& command, size_t first) {
    return Vec2(float(command.numbers[first]), float(command.numbers[first + 1]));
}

// What expect-scene compares: the class of the running scene's layer.
struct RunningLayer {
    std::optional<std::string> className;
    std::string description;
};

RunningLayer runningLayer() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return {std::nullopt, "no scene is running"};
    for (engine::Node* child : scene->children()) {
        if (dynamic_cast<engine::Layer*>(child))
            return {child->className(),
                    std::string("the running scene's layer is ") + child->className()};
    }
    return {std::nullopt,
            std::string("the running scene (") + scene->className() + ") has no layer"};
}

}  // namespace

ScriptRunner::ScriptRunner(std::string scriptName, std::vector<Command> commands, Session& session,
                           HostLog& log)
    : scriptName_(std::move(scriptName)),
      commands_(std::move(commands)),
      session_(session),
      log_(log) {
    for (const Command& command : commands_) expand(command);
}

void ScriptRunner::expand(const Command& command) {
    auto frames = [&](long count) {
        if (count > 0) steps_.push_back({Step::Frames, &command, count});
    };
    auto touch = [&](TouchPhase phase, Vec2 point) {
        steps_.push_back({Step::Touch, &command, 0, phase, point});
    };
    switch (command.op) {
        case Op::Wait:
            frames(framesFor(command.numbers[0]));
            break;
        case Op::Tap:
            // Down and up one tick apart, and the up delivered before the next command.
            touch(TouchPhase::Began, pointAt(command, 0));
            frames(1);
            touch(TouchPhase::Ended, pointAt(command, 0));
            frames(1);
            break;
        case Op::Down:
            touch(TouchPhase::Began, pointAt(command, 0));
            break;
        case Op::Move:
            touch(TouchPhase::Moved, pointAt(command, 0));
            break;
        case Op::Up:
            touch(TouchPhase::Ended, pointAt(command, 0));
            break;
        case Op::Drag: {
            const Vec2 from = pointAt(command, 0), to = pointAt(command, 2);
            const long steps = std::max(1L, framesFor(command.numbers[4]));
            touch(TouchPhase::Began, from);
            frames(1);
            for (long i = 1; i <= steps; ++i) {
                touch(TouchPhase::Moved, from + (to - from) * (float(i) / float(steps)));
                frames(1);
            }
            touch(TouchPhase::Ended, to);
            frames(1);
            break;
        }
        default:
            steps_.push_back({Step::Run, &command});
            break;
    }
}

ScriptRunner::Status ScriptRunner::beforeFrame() {
    if (!failure_.empty()) return Status::Failed;
    while (framesLeft_ == 0) {
        if (quit_) return Status::Quit;
        if (next_ == steps_.size()) return Status::Finished;
        const Step& step = steps_[next_++];
        switch (step.kind) {
            case Step::Frames:
                framesLeft_ = step.frames;
                break;
            case Step::Touch:
                session_.touch(step.phase, step.point);
                break;
            case Step::Run:
                if (!run(*step.command)) return Status::Failed;
                break;
        }
    }
    --framesLeft_;
    return Status::Running;
}

bool ScriptRunner::run(const Command& command) {
    switch (command.op) {
        case Op::Back:
            session_.back();
            return true;
        case Op::Background:
            session_.background();
            return true;
        case Op::Foreground:
            session_.foreground();
            return true;
        case Op::HostScale:
            session_.hostScale(command.text);
            return true;
        case Op::HostAdAvailable:
            session_.adAvailable();
            return true;
        case Op::HostAdShown:
            session_.adShown();
            return true;
        case Op::Shot:
            if (!engine::Director::instance().captureFrame().savePngFile(command.text))
                return fail(command, "the picture could not be written");
            return true;
        case Op::ExpectLog: {
            if (log_.take(command.text)) {
                markLine_ = command.line;
                return true;
            }
            const std::vector<std::string> lines = log_.lines();
            std::string seen =
                "no such line among the " + std::to_string(lines.size()) + " lines after " +
                (markLine_ ? "the one line " + std::to_string(markLine_) + " found" : "the start");
            const size_t first = lines.size() - std::min(lines.size(), kLinesShownOnFailure);
            if (first < lines.size()) seen += "; the last were:";
            for (size_t i = first; i < lines.size(); ++i) seen += "\n    " + lines[i];
            return fail(command, seen);
        }
        case Op::ExpectNoLog:
            if (std::optional<std::string> line = log_.find(command.text))
                return fail(command, "seen: " + *line);
            return true;
        case Op::ExpectScene: {
            const RunningLayer layer = runningLayer();
            if (layer.className == command.text) return true;
            return fail(command, layer.description);
        }
        case Op::Quit:
            quit_ = true;
            return true;
        default:
            return true;
    }
}

bool ScriptRunner::fail(const Command& command, const std::string& seen) {
    failure_ = scriptName_ + ":" + std::to_string(command.line) + ": " + formatCommand(command) +
               ": " + seen;
    return false;
}

}  // namespace desktop
