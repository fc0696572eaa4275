// Input scripts: one command a line, read into commands and written back out.
#pragma once

#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

enum class Op {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    Back,
    Background,
    Foreground,
    HostScale,
    HostAdAvailable,
    HostAdShown,
    Shot,
    ExpectLog,
    ExpectNoLog,
    ExpectScene,
    Quit
};

struct Command {
    Op op = Op::Quit;
    int line = 0;                 // 1-based line of the script; 0 when made in code
    std::vector<double> numbers;  // coordinates (design points) and seconds, as written
    std::string text;             // the TEXT, FILE or NAME argument

    bool operator==(const Command&) const = default;
};

struct ScriptError {
    int line = 0;
    std::string message;  // what is wrong with that line
};

// The longest a wait or a drag may take: a day of frames.
inline constexpr double kMaxSeconds = 24 * 3600;
// The longest line read; a longer one is an error, so no line holds more memory than this.
inline constexpr size_t kMaxLineBytes = 64 * 1024;

// Reads a script a line at a time, so a script of any length takes no more memory than a line.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in);  // not owned; outlives the reader
    std::optional<Command> next();            // nothing at the end or at a bad line
    const std::optional<ScriptError>& error() const { return error_; }

private:
    bool readLine(std::string& line);  // false at the end
    std::istream& in_;
    int lineNumber_ = 0;
    std::optional<ScriptError> error_;
};

// What a first pass over a script finds: its first bad line, or the texts the expectations look
// for, each with the line of the last expectation that looks for it.
struct ScriptCheck {
    std::optional<ScriptError> error;
    std::map<std::string, int> lastLookFor;
};
ScriptCheck checkScript(std::istream& in);

struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;  // the first bad line; commands are empty then
};

// Reading and writing
ParsedScript parseScript(std::string_view text);    // a whole script held in memory
std::string formatCommand(const Command& command);  // one line, no newline
std::string formatNumber(double value);  // shortest text that reads back to it (or to its float)
const char* commandName(Op op);
bool isExpectation(Op op);  // expect-log or expect-no-log: looks at the log

// Text from outside as a message shows it: bytes that are not printable ASCII (and the
// backslash) escaped as \xNN, cut after 120 with the length it had.
std::string printable(std::string_view text);
std::string quoted(std::string_view text);  // the same between single quotes

}  // namespace desktop
