// One rubbing move: 100 eraser stamps into a 1024 x 768 cover, writing alpha only.
#include <cstring>

#include "bench_pictures.h"
#include "bench_report.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/render_target.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

// The brush, cover and random seed are set up once. The cover is not cleared between iterations,
// so later ones stamp over alpha already erased.
void BM_StampBrush(benchmark::State& state) {
    const float scale = float(state.range(0));
    const bench::Picture brushPicture = bench::brushPicture(40);
    engine::Texture* texture = engine::Texture::create(40, 40);
    std::memcpy(texture->mutablePixels(), brushPicture.pixels.data(), brushPicture.pixels.size());
    engine::RefPtr<engine::Sprite> brush(engine::Sprite::createWithTexture(texture));
    // Adds no colour and keeps destination * (1 - brush alpha), so opaque brush texels erase
    // fully.
    brush->setBlendFunc({engine::BlendFactor::Zero, engine::BlendFactor::OneMinusSrcAlpha});
    brush->setScale(scale);
    engine::RefPtr<engine::RenderTarget> cover(engine::RenderTarget::create(1024, 768));
    cover->clear({0, 0, 0, 255});
    // A fixed seed gives each run the same sequence of rotations.
    engine::Random::seed(1);
    for (auto _ : state) {
        cover->begin();
        cover->setColorMask({false, false, false, true});
        for (int i = 0; i < 100; ++i) {
            // The stamps run from (300, 300) to (696, 498).
            brush->setPosition(300 + i * 4.0f, 300 + i * 2.0f);
            brush->setRotation(float(engine::Random::next31() % 360));
            cover->visit(brush.get());
        }
        cover->setColorMask({});
        cover->end();
        benchmark::DoNotOptimize(cover->texture()->pixels());
    }
    engine::AutoreleasePool::instance().drain();
}
// The argument is the brush's scale: 40 units across at 1, 120 at 3.
BENCHMARK(BM_StampBrush)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::runAll(argc, argv);
    return 0;
}
