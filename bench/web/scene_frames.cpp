// scene_frames RESOURCES: native frame times of the real game on the title and on spa page 1,
// reached as the browser bench reaches them, for tools/web bench to print side by side.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "native_init.h"
#include "shell/GameState.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kMeasuredFrames = 600;  // 10 s at 60 frames a second

class QuietLog : public engine::LogSink {
public:
    void write(std::string_view, std::string_view) override {}
};

void frames(int count) {
    for (int i = 0; i < count; ++i) nativeRender();
}

// A tap at a design point (origin bottom left), as the page's finger gives it.
void tap(float x, float y) {
    nativeTouchDown(0, x, kHeight - y);
    frames(1);
    nativeTouchUp(0, x, kHeight - y);
    frames(1);
}

void measure(const char* scene) {
    std::vector<double> ms;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        nativeRender();
        engine::Director::instance().frame();  // drawn when the host takes it, as the page does
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("{\"scene\": \"%s\", \"median\": %.3f, \"p95\": %.3f}\n", scene, ms[ms.size() / 2],
                ms[ms.size() * 95 / 100]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scene_frames RESOURCES\n");
        return 2;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "moonbloom-scene-frames";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::LogSink::install(std::make_shared<QuietLog>());
    nativeSetContext(argv[1], data.string(), "en");
    nativeInit(kWidth, kHeight);
    frames(4 * 60);
    measure("title");
    tap(707, 393);
    frames(150);
    tap(514, 408);
    frames(150);
    measure("spa page 1");
    nativeShutdown();
    std::filesystem::remove_all(data);
    return 0;
}
