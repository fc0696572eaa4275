#include "desktop_host.h"

#include "engine/files.h"
#include "engine/log.h"
#include "shell/HostClasses.h"

namespace desktop {
namespace {

enum class Feature { None, ShowMore, HideMore, ShowPopup, HidePopup, ShareSheet, FullScreenAd };

struct KnownMethod {
    const char* className;
    const char* method;
    const char* signature;
    Feature feature;
};

constexpr const char* kActivitySignature = "()Lcom/moonbloom/salon/MainActivity;";
constexpr const char* kStringArgument = "(Ljava/lang/String;)V";

// The static methods the phone's host app offers the module.
const KnownMethod kKnownMethods[] = {
    {host::kMainActivity, "showMore", kActivitySignature, Feature::ShowMore},
    {host::kMainActivity, "hideMore", kActivitySignature, Feature::HideMore},
    {host::kMainActivity, "mainScreenTrue", kActivitySignature, Feature::ShowPopup},
    {host::kMainActivity, "mainScreenFalse", kActivitySignature, Feature::HidePopup},
    {host::kMainActivity, "getInstance", kActivitySignature, Feature::None},
    {host::kMainActivity, "call_multilang", kStringArgument, Feature::None},
    {host::kBridge, "SaveImageAndroidJNI", kStringArgument, Feature::ShareSheet},
    {host::kGameActivity, "showInterstitialAd", "()V", Feature::FullScreenAd},
    {host::kAnalytics, "setTrackerWithTrackingId", kStringArgument, Feature::None},
    {host::kAnalytics, "sendScreen", kStringArgument, Feature::None},
};

const KnownMethod* find(const engine::HostMethod& m) {
    for (const KnownMethod& known : kKnownMethods)
        if (m.className == known.className && m.method == known.method &&
            m.signature == known.signature)
            return &known;
    return nullptr;
}

std::string describe(const engine::HostMethod& m, const std::vector<std::string>& args) {
    std::string text = m.className + "." + m.method + " " + m.signature + " (";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", \"" : "\"") + args[i] + "\"";
    return text + ")";
}

}  // namespace

DesktopHost::DesktopHost(HostFeatures* features) : features_(features) {}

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
