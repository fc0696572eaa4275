/*
 * Turns the command line into Options and works out default settings from environment strings that
 * the caller passes in. parseOptions walks the arguments once, left to right, and returns at the
 * first bad one with error set and the options read so far, so callers must look at error before
 * using the rest. --lang and languageFromLocale share languageCode, but the first reports a code
 * it refuses while the second falls back to "en". Paths are only stored here, not opened or
 * created.
 */
#include "options.h"

#include <cctype>
#include <charconv>

#include "script.h"

namespace desktop {
namespace {

// The limit holds for each side and is inclusive: 8192x1 passes, 8193x1 does not.
constexpr int kLargestSurface = 8192;

// from_chars stops at the first character that is no digit, so the end check is what refuses
// "12px"; overflow comes back in ec. On false, out may already hold the digits read.
bool readInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x only: "800x600x2" leaves "600x2" as the height, which readInt refuses.
bool readSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    std::string_view view(text);
    return readInt(view.substr(0, x), width) && readInt(view.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= kLargestSurface && height <= kLargestSurface;
}

// Two or three letters, as ISO 639 writes a language; lower-cased.
std::optional<std::string> languageCode(std::string_view text) {
    if (text.size() < 2 || text.size() > 3) return std::nullopt;
    std::string code;
    for (char c : text) {
        // The cast matters: isalpha and tolower are undefined for a negative char other than EOF.
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names that start with "--" are split, and at the first '=', so "--log=a=b" gives
        // the value "a=b". The value must be copied out before name is cut short.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        auto fail = [&](const std::string& message) {
            parsed.error = message;
            return parsed;
        };
        // Without an inline value this steps i past the next argument, whatever it looks like, so
        // it must run just once per option.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };

        if (name == "--headless" || name == "--mute" || name == "--stats" || name == "--help" ||
            name == "-h") {
            if (inlineValue) return fail(name + " takes no value");
            (name == "--headless" ? o.headless
             : name == "--mute"   ? o.mute
             : name == "--stats"  ? o.stats
                                  : o.help) = true;
            continue;
        }
        // Checked before value() runs, and the chain below relies on it: its last arm stores to
        // log with no test of the name. A new option needs both an entry here and an arm of its
        // own there.
        const bool known = name == "--size" || name == "--lang" || name == "--data-dir" ||
                           name == "--resources" || name == "--seed" || name == "--script" ||
                           name == "--record" || name == "--log";
        if (!known) return fail("unknown option " + quoted(args[i]));
        const std::optional<std::string> v = value();
        // Refusing "--log=" as well lets an empty string in Options mean "not given".
        if (!v || v->empty()) return fail(name + " needs a value");

        if (name == "--size") {
            if (!readSize(*v, o.width, o.height))
                return fail("bad --size " + quoted(*v) + ": expected WxH, e.g. 1024x768");
        } else if (name == "--lang") {
            std::optional<std::string> code = languageCode(*v);
            if (!code)
                return fail("bad --lang " + quoted(*v) + ": expected a language code, e.g. fr");
            o.language = *code;
        } else if (name == "--seed") {
            // An unsigned from_chars takes no minus sign, so "-1" is an error, as is a number
            // above 64 bits. A seed of 0 is valid and differs from no seed, since the option is an
            // optional.
            uint64_t seed = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            if (ec != std::errc() || end != v->data() + v->size())
                return fail("bad --seed " + quoted(*v) + ": expected a whole number");
            o.seed = seed;
        } else if (name == "--data-dir") {
            o.dataDir = *v;
        } else if (name == "--resources") {
            o.resourceDir = *v;
        } else if (name == "--script") {
            o.script = *v;
        } else if (name == "--record") {
            o.record = *v;
        } else {
            o.log = *v;
        }
    }
    return parsed;
}

std::string usageText() {
    return "usage: moonbloom [options]\n"
           "  --headless         no window and no audio device; fixed steps as fast as possible\n"
           "  --size WxH         surface size handed to the renderer (default 1024x768)\n"
           "  --lang CODE        device language, e.g. fr (default: from the locale)\n"
           "  --data-dir DIR     writable directory (default: the per-user data directory)\n"
           "  --resources DIR    resource set (default: the generated set in the build tree)\n"
           "  --seed N           random seed (default: 1 headless, the clock in a window)\n"
           "  --script FILE      input script to run (docs/scripts.md)\n"
           "  --record FILE      write this session's input as a script\n"
           "  --log FILE         write the log there instead of standard error\n"
           "  --mute             no audio device\n"
           "  --stats            print each scene's and the run's textures alive, their bytes\n"
           "                     and the peak resident memory, on standard output\n";
}

// An empty variable counts as unset. The first one that is set decides alone: "C" in lcAll gives
// "en" even when lang is "fr_FR".
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* locale = nullptr;
    for (const char* candidate : {lcAll, lcMessages, lang}) {
        if (candidate && *candidate) {
            locale = candidate;
            break;
        }
    }
    if (!locale) return "en";
    std::string_view text(locale);
    // "pt_BR.UTF-8" becomes "pt"; "C.UTF-8" becomes "C", which is too short for languageCode and
    // ends as "en".
    text = text.substr(0, text.find_first_of("_.@-"));
    return languageCode(text).value_or("en");
}

// A relative xdgDataHome is ignored, as the XDG rules ask. With no usable variable the result is
// relative to the current directory.
std::string defaultDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/moonbloom";
    if (home && *home) return std::string(home) + "/.local/share/moonbloom";
    return ".moonbloom";
}

}  // namespace desktop
