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
    const char* className;
    const char* method;
    Argument argument;
};

inline const std::vector<KnownCall>& knownCalls() {
    static const std::vector<KnownCall> calls = {
        {host::kMainActivity, "showMore", Argument::None},
        {host::kMainActivity, "hideMore", Argument::None},
        {host::kMainActivity, "mainScreenTrue", Argument::None},
        {host::kMainActivity, "mainScreenFalse", Argument::None},
        {host::kMainActivity, "getInstance", Argument::None},
        {host::kMainActivity, "call_multilang", Argument::LanguageIndex},
        {host::kBridge, "SaveImageAndroidJNI", Argument::ShareFile},
        {host::kGameActivity, "showInterstitialAd", Argument::None},
        {host::kAnalytics, "setTrackerWithTrackingId", Argument::TrackingId},
        {host::kAnalytics, "sendScreen", Argument::ScreenName},
    };
    return calls;
}

inline std::string signatureOf(const KnownCall& call) {
    if (call.argument != Argument::None) return "(Ljava/lang/String;)V";
    if (std::string(call.method) == "showInterstitialAd") return "()V";
    return std::string("()L") + call.className + ";";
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
        if (m.className != known.className || m.method != known.method) continue;
        if (m.signature != signatureOf(known)) return name + ": not its signature";
        const size_t wanted = known.argument == Argument::None ? 0 : 1;
        if (args.size() != wanted) return name + ": " + std::to_string(args.size()) + " arguments";
        if (wanted && !allowedArgument(known.argument, args[0]))
            return name + ": passes \"" + args[0] + "\"";
        return "";
    }
    return name + ": not a known call";
}

}  // namespace privacy
