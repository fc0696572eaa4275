// The one application object: launch, background and foreground, device language.
#pragma once

#include <string>

namespace engine {

enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Norwegian,
    Polish
};

class Application {
public:
    Application();  // becomes the instance
    virtual ~Application();
    static Application& instance();  // the live one; an idle stand-in while there is none

    // Overridden by the game
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Run loop entry: calls the launch handler once
    int run();
    void setAnimationInterval(double seconds);

    // Device language (set by the host before launch)
    static void setDeviceLanguageCode(const std::string& code);  // ISO 639-1, e.g. "fr"
    std::string currentLanguageCode() const;
    LanguageType currentLanguage() const;
};

}  // namespace engine
