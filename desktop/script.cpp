/*
 * Reads input scripts, one command to a line, and writes commands back in the same form. kSyntax
 * says which arguments a command takes, and parseLine checks a line against it. ScriptReader feeds
 * it line by line from a stream and parseScript from a text in memory; both stop at the first
 * error and report its line number. checkScript runs a reader through a stream to find errors and
 * note what the log expectations look for. In the other direction formatCommand takes names from
 * the same table and numbers from formatNumber.
 */
#include "script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace desktop {
namespace {

#ifdef __EMSCRIPTEN__
// Emscripten's libc++ 14 has no floating-point from_chars or to_chars: the C library stands
// in, taking the same words (no hexadecimal) and writing the shortest text that reads back
// (in printf's %g form, which writes very large and very small numbers with an exponent).
std::optional<double> parseNumber(std::string_view word) {
    // strtod would read hexadecimal, which from_chars in the other branch does not.
    if (word.find_first_of("xX") != std::string_view::npos) return std::nullopt;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string text(word);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// Tries more and more digits until the text reads back to the same Number. 17 digits are enough
// for any double, so the loop ends there at the latest. The longest such text, with sign and
// exponent, fits the buffer.
template <typename Number>
std::string shortestText(Number value) {
    char buffer[32];
    for (int digits = 1;; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        if (Number(std::strtod(buffer, nullptr)) == value || digits == 17) return buffer;
    }
}
#else
// The whole word must be used up, so "3s" is refused. "inf" and "nan" do parse; readNumber turns
// them away.
std::optional<double> parseNumber(std::string_view word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// to_chars without a precision writes the shortest text that reads back in Number's own type: the
// float nearest 0.1 gives "0.1", not the long digits of its double.
template <typename Number>
std::string shortestText(Number value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}
#endif

// Word is exactly one word; Text is the rest of the line with its inner blanks kept.
enum class Arguments { None, Numbers, Word, Text };

struct Syntax {
    Op op;
    const char* name;
    Arguments arguments;
    int numberCount;   // for Arguments::Numbers
    int secondsIndex;  // which number is a duration (never negative), or -1
    const char* usage;
};

// The one place that ties an Op to its spelling and arguments; a new Op needs a row, since
// syntaxOf falls back to the first. For drag, five numbers are read and number 4, counted from 0,
// is the duration. The usage text ends up in error messages.
constexpr Syntax kSyntax[] = {
    {Op::Wait, "wait", Arguments::Numbers, 1, 0, "wait SECONDS"},
    {Op::Tap, "tap", Arguments::Numbers, 2, -1, "tap X Y"},
    {Op::Down, "down", Arguments::Numbers, 2, -1, "down X Y"},
    {Op::Move, "move", Arguments::Numbers, 2, -1, "move X Y"},
    {Op::Up, "up", Arguments::Numbers, 2, -1, "up X Y"},
    {Op::Drag, "drag", Arguments::Numbers, 5, 4, "drag X1 Y1 X2 Y2 SECONDS"},
    {Op::Back, "back", Arguments::None, 0, -1, "back"},
    {Op::Background, "background", Arguments::None, 0, -1, "background"},
    {Op::Foreground, "foreground", Arguments::None, 0, -1, "foreground"},
    {Op::HostScale, "host-scale", Arguments::Text, 0, -1, "host-scale TEXT"},
    {Op::HostAdAvailable, "host-ad-available", Arguments::None, 0, -1, "host-ad-available"},
    {Op::HostAdShown, "host-ad-shown", Arguments::None, 0, -1, "host-ad-shown"},
    {Op::Shot, "shot", Arguments::Text, 0, -1, "shot FILE"},
    {Op::ExpectLog, "expect-log", Arguments::Text, 0, -1, "expect-log TEXT"},
    {Op::ExpectNoLog, "expect-no-log", Arguments::Text, 0, -1, "expect-no-log TEXT"},
    {Op::ExpectScene, "expect-scene", Arguments::Word, 0, -1, "expect-scene NAME"},
    {Op::Quit, "quit", Arguments::None, 0, -1, "quit"},
};

const Syntax* findSyntax(std::string_view name) {
    for (const Syntax& s : kSyntax)
        if (name == s.name) return &s;
    return nullptr;
}

const Syntax& syntaxOf(Op op) {
    for (const Syntax& s : kSyntax)
        if (s.op == op) return s;
    return kSyntax[0];
}

// '\r' counts as blank so that files with CRLF line ends read the same.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A run of blanks separates once and no empty word is returned, which lets callers use front()
// unchecked. The words are views into s and must not outlive it.
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::optional<double> readNumber(std::string_view word) {
    // from_chars refuses a leading plus, so one is dropped here.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const std::optional<double> value = parseNumber(word);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Fills `command` from the words after the name; an error message on a bad line.
std::optional<std::string> readArguments(const Syntax& syntax, std::string_view rest,
                                         Command& command) {
    const std::vector<std::string_view> words = splitWords(rest);
    const std::string usage = std::string("(usage: ") + syntax.usage + ")";
    switch (syntax.arguments) {
        case Arguments::None:
            if (!words.empty())
                return std::string(syntax.name) + " takes no arguments, got " +
                       std::to_string(words.size()) + " " + usage;
            return std::nullopt;
        case Arguments::Word:
        case Arguments::Text:
            // The words are only counted for these kinds; the text is cut from rest, so "a  b"
            // keeps both blanks.
            if (words.empty()) return std::string(syntax.name) + " needs an argument " + usage;
            if (syntax.arguments == Arguments::Word && words.size() != 1)
                return std::string(syntax.name) + " takes 1 argument, got " +
                       std::to_string(words.size()) + " " + usage;
            command.text = std::string(trim(rest));
            return std::nullopt;
        case Arguments::Numbers:
            break;
    }
    if (int(words.size()) != syntax.numberCount) {
        std::string message = std::string(syntax.name) + " takes " +
                              std::to_string(syntax.numberCount) +
                              (syntax.numberCount == 1 ? " argument" : " arguments") + ", got " +
                              std::to_string(words.size()) + " " + usage;
        // In "tap 10 20 # here" the count is 4, not 2, and the '#' explains why: a trailing
        // comment is read as arguments.
        for (std::string_view word : words)
            if (word.front() == '#') return message + "; comments go on lines of their own";
        return message;
    }
    for (size_t i = 0; i < words.size(); ++i) {
        std::optional<double> value = readNumber(words[i]);
        if (!value) return "bad number " + quoted(words[i]) + " " + usage;
        // Zero seconds is allowed, and so is kMaxSeconds itself.
        if (int(i) == syntax.secondsIndex && *value < 0)
            return "bad number " + quoted(words[i]) + ": seconds cannot be negative " + usage;
        if (int(i) == syntax.secondsIndex && *value > kMaxSeconds)
            return "bad number " + quoted(words[i]) + ": at most " + formatNumber(kMaxSeconds) +
                   " seconds " + usage;
        // Appends, so the command must arrive with no numbers. After an error it may be half
        // filled, and parseLine drops it.
        command.numbers.push_back(*value);
    }
    return std::nullopt;
}

// At most one of the two is set.
struct LineResult {
    std::optional<Command> command;  // nothing for a blank line or a comment
    std::optional<ScriptError> error;
};

ScriptError lineTooLong(int lineNumber) {
    return {lineNumber, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes"};
}

LineResult parseLine(std::string_view text, int lineNumber) {
    const std::string_view line = trim(text);
    if (line.empty() || line.front() == '#') return {};
    // A name standing alone gives npos, which min turns into the line's length; the substr for the
    // arguments is then empty, not out of range.
    const size_t nameEnd = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view name = line.substr(0, nameEnd);
    const Syntax* syntax = findSyntax(name);
    if (!syntax) return {std::nullopt, ScriptError{lineNumber, "unknown command " + quoted(name)}};
    Command command;
    command.op = syntax->op;
    command.line = lineNumber;
    if (std::optional<std::string> problem = readArguments(*syntax, line.substr(nameEnd), command))
        return {std::nullopt, ScriptError{lineNumber, *problem}};
    return {std::move(command), std::nullopt};
}

}  // namespace

// Keeps using the caller's stream, which must outlive the reader.
ScriptReader::ScriptReader(std::istream& in) : in_(in) {}

// Takes bytes straight from the stream's buffer so that an overlong line is stopped at the limit
// instead of being stored whole, as getline would. The stream's own eof flag is not set by this.
bool ScriptReader::readLine(std::string& line) {
    line.clear();
    std::streambuf* buffer = in_.rdbuf();
    int c = buffer->sbumpc();
    // Only an end before the first byte means no more lines, so a last line without a newline
    // still counts.
    if (c == std::char_traits<char>::eof()) return false;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = buffer->sbumpc()) {
        if (line.size() == kMaxLineBytes) {
            // This line has not been counted yet, hence the 1. A line of exactly kMaxLineBytes
            // passes; the error comes with the next byte that is not a newline.
            error_ = lineTooLong(lineNumber_ + 1);
            return false;
        }
        line.push_back(char(c));
    }
    ++lineNumber_;
    return true;
}

// Skips blank lines and comments. Nothing comes back both at the end and after an error, so the
// caller must ask error() which it was; once an error is set, no more is read.
std::optional<Command> ScriptReader::next() {
    std::string line;
    while (!error_ && readLine(line)) {
        LineResult result = parseLine(line, lineNumber_);
        if (result.error) error_ = std::move(result.error);
        if (result.command) return std::move(result.command);
    }
    return std::nullopt;
}

// Maps each text looked for to the last line that looks for it, since later lines overwrite
// earlier ones. Uses up the stream as far as it reads, and an error empties the map so that no
// partial result is taken for a full one.
ScriptCheck checkScript(std::istream& in) {
    ScriptCheck check;
    ScriptReader reader(in);
    while (std::optional<Command> command = reader.next())
        if (isExpectation(command->op)) check.lastLookFor[command->text] = command->line;
    check.error = reader.error();
    if (check.error) check.lastLookFor.clear();
    return check;
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript parsed;
    int lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Only one arm runs, so the line number goes up once.
        LineResult result = line.size() > kMaxLineBytes
                                ? LineResult{std::nullopt, lineTooLong(++lineNumber)}
                                : parseLine(line, ++lineNumber);
        if (result.error) {
            // All or nothing: commands before the bad line are dropped too.
            parsed.commands.clear();
            parsed.error = std::move(result.error);
            return parsed;
        }
        if (result.command) parsed.commands.push_back(std::move(*result.command));
    }
    return parsed;
}

std::string formatNumber(double value) {
    // Points that came from float game coordinates are written as those floats, briefly.
    const float single = float(value);
    // The float nearest 0.1 is 0.10000000149011612 as a double, but is written "0.1". Reading that
    // gives a slightly different double, which narrows to the same float.
    return double(single) == value ? shortestText(single) : shortestText(value);
}

std::string formatCommand(const Command& command) {
    std::string line = commandName(command.op);
    for (double n : command.numbers) line += " " + formatNumber(n);
    if (!command.text.empty()) line += " " + command.text;
    return line;
}

// The pointer leads into the constant table, so it stays valid and is not the caller's to free.
const char* commandName(Op op) {
    return syntaxOf(op).name;
}

// ExpectScene is left out, so checkScript does not collect scene names.
bool isExpectation(Op op) {
    return op == Op::ExpectLog || op == Op::ExpectNoLog;
}

// Keeps plain ASCII and writes other bytes as \x and two hex digits; a newline becomes \x0a. The
// backslash is escaped as well, so one in the result always starts an escape. The limit counts
// input bytes, and a cut text ends with its full size.
std::string printable(std::string_view text) {
    constexpr size_t kShown = 120;
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += char(byte);
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    if (text.size() > kShown) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string quoted(std::string_view text) {
    return "'" + printable(text) + "'";
}

}  // namespace desktop
