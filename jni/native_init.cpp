#include "native_init.h"

#include <memory>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/settings.h"
#include "shell/GameApplication.h"

namespace {

std::unique_ptr<GameApplication> application;

}  // namespace

void nativeSetContext(const std::string& resourceDir, const std::string& writableDir,
                      const std::string& languageCode) {
    engine::Files::instance().setResourceRoot(resourceDir);
    engine::Files::instance().setWritablePath(writableDir);
    engine::Settings::instance().reload();
    engine::Application::setDeviceLanguageCode(languageCode);
}

void nativeInit(int width, int height) {
    engine::Director& director = engine::Director::instance();
    if (director.hasView()) {
        // The host recreated its rendering context after a pause: no scene is touched.
        director.recreateRenderingState();
        return;
    }
    director.setFrameSize(engine::Size(float(width), float(height)));
    application = std::make_unique<GameApplication>();
    application->run();
}

void nativeRender() {
    engine::Director& director = engine::Director::instance();
    if (director.isAnimating()) director.tick(float(director.animationInterval()));
}

void nativeShutdown() {
    engine::Director::instance().end();
    application.reset();
}
