// Input scripts: one command a line, read into commands and written back out.
#pragma once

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

struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;  // the first bad line; commands are empty then
};

// Reading and writing
ParsedScript parseScript(std::string_view text);
std::string formatCommand(const Command& command);  // one line, no newline
std::string formatNumber(double value);  // shortest text that reads back to it (or to its float)
const char* commandName(Op op);

}  // namespace desktop
