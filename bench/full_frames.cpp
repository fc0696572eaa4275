// Whole frames of every scene at its busiest moment, as multiples of the memory floor.
#include <cstdio>
#include <map>
#include <string>

#include "BenchScenes.h"
#include "bench_floor.h"
#include "bench_report.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace {

using engine::DrawList;
using engine::RefPtr;
using engine::Texture;

// Each scene is played once to record its draw list, and the benchmarks then replay that list into
// a texture, so game logic stays out of the timings. The recordings must be finished before
// registration and outlive the run, because each benchmark holds a pointer to its own. The printed
// ratios divide a scene's time by the floor's, both in microseconds.
constexpr engine::Color4B kClearColour{0, 0, 0, 255};

struct RecordedScene {
    DrawList draws;
    int width = 0, height = 0;
};

// The quads each scene draws at its busiest moment, recorded from a run of the game.
std::map<std::string, RecordedScene> recordScenes() {
    std::map<std::string, RecordedScene> scenes;
    for (const bench::BenchScene& scene : bench::benchScenes()) {
        bench::Player player;
        scene.busiest(player);
        const engine::Director& director = engine::Director::instance();
        // The director is one shared instance, so its frame is stored here before the next scene
        // plays.
        scenes[scene.name] = {director.recordFrame(), director.frame().width(),
                              director.frame().height()};
    }
    return scenes;
}

void fullFrame(benchmark::State& state, const RecordedScene* scene) {
    // Texture and renderer are set up outside the loop, leaving only the drawing timed.
    RefPtr<Texture> frame(Texture::create(scene->width, scene->height));
    engine::Renderer renderer(*frame);
    for (auto _ : state) {
        scene->draws.drawOver(renderer, kClearColour);
        benchmark::DoNotOptimize(frame->pixels());
    }
    state.counters["quads"] = double(scene->draws.draws().size());
}

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, RecordedScene> scenes = recordScenes();
    for (const auto& [name, scene] : scenes) {
        // The address is that of the map's own element, since the loop binds by reference; a loop
        // over copies would leave it dangling.
        benchmark::RegisterBenchmark(("BM_Frame/" + name).c_str(), fullFrame, &scene)
            ->Unit(benchmark::kMicrosecond);
    }
    // One floor serves all the ratios, taken from the first scene by name, so there must be at
    // least one scene.
    const RecordedScene& any = scenes.begin()->second;
    bench::registerMemoryFloor(any.width, any.height);
    const auto times = bench::runAll(argc, argv);
    const double floor = bench::floorTime(times);
    // A command-line filter can leave the floor out; its time is then 0 and no ratio can be
    // formed.
    if (floor == 0) return 0;
    for (const bench::BenchScene& scene : bench::benchScenes()) {
        const auto it = times.find(std::string("BM_Frame/") + scene.name);
        if (it == times.end()) continue;
        std::printf("frame %s floor: %.2f\n", scene.name, it->second / floor);
    }
    return 0;
}
