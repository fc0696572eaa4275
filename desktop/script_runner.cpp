/*
 * Plays a script against a Session by cutting each command into numbered pieces: a piece delivers
 * input, makes a check or asks for frames. The caller calls beforeFrame() ahead of each frame; it
 * runs pieces through stepCommand() until framesLeft_ is above zero, then hands out one of those
 * frames as Running. Commands that finish in one go pass through run(), whose failures land in
 * failure_. Once failure_ is filled or quit_ has been reported, later calls give the same status
 * again.
 */
#include "script_runner.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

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

Vec2 pointAt(const Command& command, size_t first) {
    return Vec2(float(command.numbers[first]), float(command.numbers[first + 1]));
}

// What expect-scene compares: the class of the running scene's layer; while a transition runs,
// of the scene it leads to.
struct RunningLayer {
    // Empty when there is no scene or no layer; the description then says which, for the failure
    // message.
    std::optional<std::string> className;
    std::string description;
};

RunningLayer runningLayer() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return {std::nullopt, "no scene is running"};
    std::string whose = "the running scene's layer";
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        if (engine::Scene* incoming = transition->incomingScene()) scene = incoming;
        whose = "the layer of the scene the transition leads to";
    }
    // The first child that is a Layer, or of a class derived from it, decides; later ones are not
    // looked at.
    for (engine::Node* child : scene->children()) {
        if (dynamic_cast<engine::Layer*>(child))
            return {child->className(), whose + " is " + child->className()};
    }
    return {std::nullopt,
            std::string("the running scene (") + scene->className() + ") has no layer"};
}

}  // namespace

// in_ has to stay declared before reader_, since members are set up in declaration order and
// reader_ is built from *in_. The log is given only the texts; their line numbers stay in
// lastLookFor_ for lookedFor().
ScriptRunner::ScriptRunner(std::string scriptName, std::unique_ptr<std::istream> in,
                           std::map<std::string, int> lastLookFor, Session& session, HostLog& log)
    : scriptName_(std::move(scriptName)),
      in_(std::move(in)),
      reader_(*in_),
      lastLookFor_(std::move(lastLookFor)),
      session_(session),
      log_(log) {
    std::set<std::string> texts;
    for (const auto& [text, line] : lastLookFor_) texts.insert(text);
    log_.lookFor(std::move(texts));
}

// Tap: down, a frame, up, a frame (the up delivered before the next command). Drag: down, a
// frame, then a move and a frame for each frame of its time (at least one), up, a frame.
bool ScriptRunner::stepCommand() {
    const Command& c = *command_;
    // The number goes up on each call, so a command has to answer false for the first piece after
    // its last. False also means a failed command; beforeFrame() tells the two apart by failure_.
    const long piece = piece_++;
    auto touch = [&](TouchPhase phase, Vec2 point) { session_.touch(phase, point); };
    switch (c.op) {
        case Op::Wait:
            if (piece > 0) return false;
            framesLeft_ = framesFor(c.numbers[0]);
            return true;
        case Op::Tap:
            if (piece == 0 || piece == 2)
                touch(piece == 0 ? TouchPhase::Began : TouchPhase::Ended, pointAt(c, 0));
            if (piece == 1 || piece == 3) framesLeft_ = 1;
            return piece < 4;
        case Op::Down:
        case Op::Move:
        case Op::Up:
            if (piece > 0) return false;
            touch(c.op == Op::Down   ? TouchPhase::Began
                  : c.op == Op::Move ? TouchPhase::Moved
                                     : TouchPhase::Ended,
                  pointAt(c, 0));
            return true;
        case Op::Drag: {
            // With steps = 3, piece 0 presses, pieces 2, 4 and 6 move to 1/3, 2/3 and the whole of
            // the way, piece 8 releases, and the odd pieces 1 to 9 ask for a frame each, five in
            // all. Piece 10 does nothing and returns false. The minimum of 1 also keeps the
            // division by steps from dividing by zero.
            const long steps = std::max(1L, framesFor(c.numbers[4]));
            const Vec2 from = pointAt(c, 0), to = pointAt(c, 2);
            if (piece % 2 == 1) {
                framesLeft_ = 1;
            } else if (piece == 0) {
                touch(TouchPhase::Began, from);
            } else if (piece <= 2 * steps) {
                touch(TouchPhase::Moved, from + (to - from) * (float(piece / 2) / float(steps)));
            } else if (piece == 2 * steps + 2) {
                touch(TouchPhase::Ended, to);
            }
            return piece <= 2 * steps + 3;
        }
        default:
            if (piece > 0) return false;
            if (!run(c)) return false;
            return true;
    }
}

ScriptRunner::Status ScriptRunner::beforeFrame() {
    if (!failure_.empty()) return Status::Failed;
    // Commands that need no frames run back to back here, ahead of the same frame. A tap or a drag
    // leaves the loop at each frame it asks for and goes on from piece_ at the next call.
    while (framesLeft_ == 0) {
        // Tested before another command is read, so nothing after a quit is played.
        if (quit_) return Status::Quit;
        if (!command_) {
            command_ = reader_.next();
            piece_ = 0;
            if (!command_) {
                // next() gives nothing both at the end and at a bad line; error() tells which it
                // was.
                if (!reader_.error()) return Status::Finished;
                failure_ = scriptName_ + ":" + std::to_string(reader_.error()->line) +
                           ": the script changed while it ran: " + reader_.error()->message;
                return Status::Failed;
            }
        }
        if (!stepCommand()) {
            if (!failure_.empty()) return Status::Failed;
            command_.reset();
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
            const bool found = log_.take(command.text).has_value();
            // Set only on a match, so a failing expect-log names the earlier line from which the
            // count was made.
            if (found) markLine_ = command.line;
            // Read before lookedFor() may tell the log to stop keeping lines for this text, so the
            // message describes the log as it was at the check.
            const unsigned long since = log_.linesSinceTaken();
            const std::vector<std::string> recent = log_.recentLines();
            lookedFor(command);
            if (found) return true;
            std::string seen =
                "no such line among the " + std::to_string(since) + " lines after " +
                (markLine_ ? "the one line " + std::to_string(markLine_) + " found" : "the start");
            if (!recent.empty()) seen += "; the last were:";
            for (const std::string& line : recent) seen += "\n    " + printable(line);
            return fail(command, seen);
        }
        case Op::ExpectNoLog: {
            const std::optional<std::string> line = log_.find(command.text);
            lookedFor(command);
            if (line) return fail(command, "seen: " + printable(*line));
            return true;
        }
        case Op::ExpectScene: {
            const RunningLayer layer = runningLayer();
            // An empty className equals no string, so a missing scene or layer fails whatever name
            // was asked for.
            if (layer.className == command.text) return true;
            return fail(command, layer.description);
        }
        case Op::Quit:
            quit_ = true;
            return true;
        // Waits and touches are played in stepCommand() and do not reach this switch.
        default:
            return true;
    }
}

// After the last expectation that looks for a text, the log need not keep lines for it.
void ScriptRunner::lookedFor(const Command& command) {
    const auto last = lastLookFor_.find(command.text);
    if (last == lastLookFor_.end() || last->second != command.line) return;
    log_.stopLookingFor(command.text);
    lastLookFor_.erase(last);
}

bool ScriptRunner::fail(const Command& command, const std::string& seen) {
    // The colons alone keep failure_ from being empty, which is what beforeFrame() tests.
    // Returning false lets run() return this call as its own result.
    failure_ = scriptName_ + ":" + std::to_string(command.line) + ": " +
               printable(formatCommand(command)) + ": " + seen;
    return false;
}

}  // namespace desktop
