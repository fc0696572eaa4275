// One makeup rubbing move of 100 points with the game's own brush, at its scale and its
// random rotations: the stamps into the cover and the check-point test after them.
#include <cstdio>

#include "BenchScenes.h"
#include "bench_report.h"
#include "engine/director.h"
#include "engine/touch.h"
#include "makeup/P2_MakeUp.h"

namespace {

constexpr float kMovePoints = 100;

struct Rubbing {
    bench::Player player;
    P2_MakeUp* makeup = bench::makeupToolInHand(player, 1, 7);
};

Rubbing& rubbing() {
    static Rubbing r;
    return r;
}

// A move to `to` (design points) as the touch dispatcher hands it to the scene.
void moveTo(P2_MakeUp* m, engine::Vec2 to) {
    engine::Touch touch;
    touch.locationInView = engine::Director::instance().convertToUI(to);
    touch.previousLocationInView = touch.locationInView;
    m->touchesMoved({&touch});
}

void BM_RubbingMove(benchmark::State& state) {
    P2_MakeUp* m = rubbing().makeup;
    // Across the left eye, where the eye shadow goes.
    const engine::Vec2 from = bench::rubbingFinger(m, 1);
    const engine::Vec2 to = from + engine::Vec2(kMovePoints, 0);
    moveTo(m, from);
    bool forth = true;
    for (auto _ : state) {
        moveTo(m, forth ? to : from);
        forth = !forth;
    }
    if (!m->paintArmed) state.SkipWithError("the tool was put down: moves stopped painting");
}
BENCHMARK(BM_RubbingMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rubbing();
    const auto times = bench::runAll(argc, argv);
    if (!times.count("BM_RubbingMove")) return 0;
    std::printf("rubbing move ms: %.3f\n", times.at("BM_RubbingMove") / 1000);
    return 0;
}
