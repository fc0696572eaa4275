/*
 * Answers the module's static host calls on the desktop. A call is looked up by its exact class,
 * name and signature in a table that pairs it with a feature; it is then logged, and the feature
 * is passed on to the HostFeatures object if there is one. Methods without a desktop feature are
 * still accepted and logged, while a call outside the table is logged and refused.
 */
#include "desktop_host.h"

#include "engine/files.h"
#include "engine/log.h"
#include "shell/HostClasses.h"

namespace desktop {
namespace {

enum class Feature { None, ShowMore, HideMore, ShowPopup, HidePopup, ShareSheet, FullScreenAd };

// Ties a call of the host table to what the desktop shows for it; None means the log line is the
// whole answer.
struct KnownMethod {
    host::Call call;
    Feature feature;
};

// The static methods the phone's host app offers the module: every call of the host table.
constexpr KnownMethod kKnownMethods[] = {
    {host::Call::ShowMore, Feature::ShowMore},
    {host::Call::HideMore, Feature::HideMore},
    {host::Call::ShowHomePopup, Feature::ShowPopup},
    {host::Call::HideHomePopup, Feature::HidePopup},
    {host::Call::BackKeyOnHome, Feature::None},
    {host::Call::LanguageCode, Feature::None},
    {host::Call::ShareImage, Feature::ShareSheet},
    {host::Call::FullScreenAd, Feature::FullScreenAd},
    {host::Call::SetTracker, Feature::None},
    {host::Call::SendScreen, Feature::None},
};

// All three parts must match, so a known name with another signature is not found. The result
// points into the static table, or is null.
const KnownMethod* find(const engine::HostMethod& m) {
    for (const KnownMethod& known : kKnownMethods) {
        const host::Method& offered = host::method(known.call);
        if (m.className == offered.className && m.method == offered.name &&
            m.signature == offered.signature)
            return &known;
    }
    return nullptr;
}

// Two arguments a and b come out as ("a", "b"), and an empty list as ().
std::string describe(const engine::HostMethod& m, const std::vector<std::string>& args) {
    std::string text = m.className + "." + m.method + " " + m.signature + " (";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", \"" : "\"") + args[i] + "\"";
    return text + ")";
}

}  // namespace

DesktopHost::DesktopHost(HostFeatures* features) : features_(features) {}

// The result says whether the method is known, not whether anything was shown: it is true for
// known methods even with no features object.
bool DesktopHost::callStatic(const engine::HostMethod& m, const std::vector<std::string>& args) {
    const KnownMethod* known = find(m);
    if (!known) {
        engine::log(kHostTag, "no such method %s", describe(m, args).c_str());
        return false;
    }
    engine::log(kHostTag, "call %s", describe(m, args).c_str());

    switch (known->feature) {
        case Feature::None:
            break;
        case Feature::ShowMore:
        case Feature::HideMore: {
            const bool shown = known->feature == Feature::ShowMore;
            engine::log(kHostTag, "more-games button %s", shown ? "shown" : "hidden");
            if (features_) features_->setMoreGamesButton(shown);
            break;
        }
        case Feature::ShowPopup:
        case Feature::HidePopup: {
            const bool shown = known->feature == Feature::ShowPopup;
            engine::log(kHostTag, "home-screen popup %s", shown ? "shown" : "hidden");
            if (features_) features_->setHomeScreenPopup(shown);
            break;
        }
        case Feature::FullScreenAd:
            engine::log(kHostTag, "full-screen ad shown");
            if (features_) features_->showFullScreenAd();
            break;
        case Feature::ShareSheet: {
            // With no argument the name is empty, and the path is then the writable folder itself.
            const std::string picture = args.empty() ? std::string() : args.front();
            const std::string path = engine::Files::instance().writablePath() + picture;
            engine::log(kHostTag, "share sheet behind a parental gate: %s", path.c_str());
            if (features_) features_->showShareSheet(path);
            break;
        }
    }
    return true;
}

}  // namespace desktop
