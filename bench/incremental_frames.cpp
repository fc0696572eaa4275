// The drawing cost of a frame over a scripted minute of the title and of each level, as the
// director draws it tick by tick, as a multiple of the memory floor. Each minute is played
// three times (--rounds=N for another count); the median round stands, and the floor is
// measured between the rounds so both see the same moments of load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchScenes.h"
#include "bench_floor.h"
#include "engine/director.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Seconds the director spends drawing, per frame, over one minute of play.
double drawingPerFrame(const bench::BenchScene& scene) {
    double drawing = 0;
    bench::Player player([&] {
        const auto start = std::chrono::steady_clock::now();
        const engine::Texture& frame = engine::Director::instance().frame();
        drawing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        (void)frame;
    });
    scene.minute(player);
    return drawing / double(player.ticks());
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    }
    for (const bench::BenchScene& scene : bench::benchScenes()) {
        std::vector<double> ratios;
        for (int r = 0; r < rounds; ++r) {
            const double floor = bench::floorSeconds(1024, 768);
            ratios.push_back(drawingPerFrame(scene) / floor);
        }
        std::printf("incremental %s floor: %.2f\n", scene.name, median(ratios));
        std::fflush(stdout);
    }
    return 0;
}
