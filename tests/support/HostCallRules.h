// What the game may tell its host: the known calls, each with only the six screen names, the
// tracking identifier, a language index or the share file's name. Shared by the game tests
// (recorded calls) and the desktop tests (the host's log lines).
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "engine/host_bridge.h"
#include "shell/HostClasses.h"

namespace privacy {

enum class Argument { None, ScreenName, TrackingId, LanguageIndex, ShareFile };

struct KnownCall {
    host::Call call;
    Argument argument;
};

inline const std::vector<KnownCall>& knownCalls() {
    static const std::vector<KnownCall> calls = {
        {host::Call::ShowMore, Argument::None},
        {host::Call::HideMore, Argument::None},
        {host::Call::ShowHomePopup, Argument::None},
        {host::Call::HideHomePopup, Argument::None},
        {host::Call::BackKeyOnHome, Argument::None},
        {host::Call::LanguageCode, Argument::LanguageIndex},
        {host::Call::ShareImage, Argument::ShareFile},
        {host::Call::FullScreenAd, Argument::None},
        {host::Call::SetTracker, Argument::TrackingId},
        {host::Call::SendScreen, Argument::ScreenName},
    };
    return calls;
}

inline bool allowedArgument(Argument kind, const std::string& value) {
    static const std::vector<std::string> screens = {
        "Moonbloom_MainScreen", "Moonbloom_LevelScreen",   "Moonbloom_SpaView",
        "Moonbloom_P2_MakeUp",  "Moonbloom_P1_Hidden_Obj", "Moonbloom_dressup_view"};
    switch (kind) {
        case Argument::None:
            return false;
        case Argument::ScreenName:
            for (const std::string& s : screens)
                if (value == s) return true;
            return false;
        case Argument::TrackingId:
            return std::regex_match(value, std::regex("[A-Z]{2}-[0-9]{8}-[0-9]"));
        case Argument::LanguageIndex:
            // a game language (0-10) or a device language (0-54) index
            return std::regex_match(value, std::regex("[0-9]|[1-4][0-9]|5[0-4]"));
        case Argument::ShareFile:
            return value == "Image_Save.png";
    }
    return false;
}

// Empty when the call is one of the known ones with allowed arguments, else what is wrong.
inline std::string unexpectedCall(const engine::HostMethod& m,
                                  const std::vector<std::string>& args) {
    const std::string name = m.className + "." + m.method + " " + m.signature;
    for (const KnownCall& known : knownCalls()) {
        const host::Method& offered = host::method(known.call);
        if (m.className != offered.className || m.method != offered.name) continue;
        if (m.signature != offered.signature) return name + ": not its signature";
        const size_t wanted = known.argument == Argument::None ? 0 : 1;
        if (args.size() != wanted) return name + ": " + std::to_string(args.size()) + " arguments";
        if (wanted && !allowedArgument(known.argument, args[0]))
            return name + ": passes \"" + args[0] + "\"";
        return "";
    }
    return name + ": not a known call";
}

}  // namespace privacy
