/*
 * Checks that the shared application instance follows the lifetime of a derived object, that run
 * reports whether the launch succeeded, and that the language comes from a code set through a
 * static call. That code is shared state which outlasts any one application object.
 */
#include <gtest/gtest.h>

#include "engine/application.h"

using engine::Application;
using engine::LanguageType;

namespace {

class CountingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        return launchSucceeds;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launches = 0;
    bool launchSucceeds = true;
};

}  // namespace

TEST(Application, IsTheInstanceWhileItLivesAndLaunchesOnceARun) {
    Application* idle = &Application::instance();
    EXPECT_EQ(idle->run(), 1);  // the stand-in launches nothing
    {
        // The inner block ends this object's life, after which the earlier instance must be back.
        CountingApplication app;
        EXPECT_EQ(&Application::instance(), &app);
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.launches, 1);
        app.launchSucceeds = false;
        EXPECT_NE(app.run(), 0);
    }
    EXPECT_EQ(&Application::instance(), idle);
}

TEST(Application, MapsTheDeviceLanguageCodeTheHostSet) {
    CountingApplication app;
    const std::pair<const char*, LanguageType> cases[] = {
        {"fr", LanguageType::French},     {"zh", LanguageType::Chinese},
        {"ar", LanguageType::Arabic},     {"nb", LanguageType::Norwegian},
        {"pt", LanguageType::Portuguese}, {"hi", LanguageType::English},
        {"xx", LanguageType::English},    {"", LanguageType::English},
    };
    // Codes without a language of their own here, such as "xx" or an empty one, fall back to
    // English.
    for (const auto& [code, language] : cases) {
        SCOPED_TRACE(code);
        Application::setDeviceLanguageCode(code);
        EXPECT_EQ(app.currentLanguage(), language);
    }
    Application::setDeviceLanguageCode("ru");
    EXPECT_EQ(app.currentLanguageCode(), "ru");
    // This checks the fallback to "en" and also leaves no code set for later tests.
    Application::setDeviceLanguageCode("");
    EXPECT_EQ(app.currentLanguageCode(), "en");
}
