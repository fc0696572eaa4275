/*
 * Tracks the current application object and the device's language code. Constructing an
 * application makes it current, and an idle one stands in when there is none. The code is stored
 * under a mutex and looked up in a fixed table when a LanguageType is wanted.
 */
#include "engine/application.h"

#include <array>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/director.h"

namespace engine {

namespace {

Application* current = nullptr;
std::mutex languageMutex;
std::string deviceLanguage = "en";

constexpr std::array<std::pair<std::string_view, LanguageType>, 17> kLanguages = {{
    {"en", LanguageType::English},
    {"zh", LanguageType::Chinese},
    {"fr", LanguageType::French},
    {"it", LanguageType::Italian},
    {"de", LanguageType::German},
    {"es", LanguageType::Spanish},
    {"nl", LanguageType::Dutch},
    {"ru", LanguageType::Russian},
    {"ko", LanguageType::Korean},
    {"ja", LanguageType::Japanese},
    {"hu", LanguageType::Hungarian},
    {"pt", LanguageType::Portuguese},
    {"ar", LanguageType::Arabic},
    {"nb", LanguageType::Norwegian},
    {"no", LanguageType::Norwegian},
    {"nn", LanguageType::Norwegian},
    {"pl", LanguageType::Polish},
}};

// Stands in while no game application lives: launches nothing, ignores background and
// foreground.
class IdleApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

Application::Application() {
    current = this;
}

Application::~Application() {
    // If another application was constructed after this one, that one stays current.
    if (current == this) current = nullptr;
}

Application& Application::instance() {
    if (current) return *current;
    // Built once, on first need. Its base constructor also makes it current, so later calls return
    // at the check above until a game application replaces it.
    static IdleApplication idle;
    return idle;
}

// Returns as soon as launching ends: 0 if it succeeded, 1 if it was refused, as the idle
// application does.
int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

void Application::setAnimationInterval(double seconds) {
    Director::instance().setAnimationInterval(seconds);
}

void Application::setDeviceLanguageCode(const std::string& code) {
    std::lock_guard lock(languageMutex);
    deviceLanguage = code.empty() ? "en" : code;
}

std::string Application::currentLanguageCode() const {
    std::lock_guard lock(languageMutex);
    return deviceLanguage;
}

// Compares the whole code: "pt" gives Portuguese, while "pt-BR" matches no row and falls back to
// English.
LanguageType Application::currentLanguage() const {
    const std::string code = currentLanguageCode();
    for (const auto& [name, language] : kLanguages) {
        if (name == code) return language;
    }
    return LanguageType::English;
}

}  // namespace engine
