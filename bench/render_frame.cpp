// One frame of a spa scene drawn by our rasterizer and by pixman doing the same work.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "bench_pictures.h"
#include "bench_report.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace {

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Color4B;
using engine::Rect;
using engine::Size;

constexpr int kWidth = 1024, kHeight = 768;

struct Draw {
    int texture;  // index into the picture set
    AffineTransform toTarget;
    Color4B tint{255, 255, 255, 255};
    BlendFunc blend;
    bool flipY = false;  // the render target's sprite
};

struct Scene {
    std::vector<bench::Picture> pictures;
    std::vector<Draw> draws;
};

AffineTransform place(float x, float y, float scale = 1, float degrees = 0, float w = 0,
                      float h = 0) {
    const float r = -degrees * 3.14159265f / 180, c = std::cos(r) * scale, s = std::sin(r) * scale;
    // Rotate and scale about the centre, then move the centre to (x, y).
    return {c, s, -s, c, x - (c * w / 2 - s * h / 2), y - (s * w / 2 + c * h / 2)};
}

const Scene& spaScene() {
    static const Scene scene = [] {
        Scene s;
        s.pictures.push_back(bench::sharePicture());                          // 0 background
        s.pictures.push_back(bench::spritePicture(400, 720, 250, 200, 180));  // 1 girl
        s.pictures.push_back(bench::spritePicture(300, 300, 120, 220, 140));  // 2 face mask
        bench::Picture cover = bench::sharePicture();                         // 3 face snapshot
        for (int y = 300; y < 500; ++y)
            for (int x = 400; x < 650; ++x) {
                const float d = std::hypot(x - 525.0f, y - 400.0f) / 120;
                uint8_t& a = cover.pixels[(size_t(y) * kWidth + x) * 4 + 3];
                a = uint8_t(a * std::clamp(d * d, 0.0f, 1.0f));
            }
        s.pictures.push_back(cover);
        s.pictures.push_back(bench::spritePicture(200, 700, 240, 180, 220));  // 4 tool panel
        s.pictures.push_back(bench::spritePicture(128, 128, 90, 160, 250));   // 5 tool
        s.pictures.push_back(bench::spritePicture(160, 160, 250, 120, 90));   // 6 held tool
        s.pictures.push_back(bench::brushPicture(32));                        // 7 sparkle
        bench::Picture text = bench::blank(300, 48);                          // 8 label
        for (int i = 0; i < 12; ++i) text.disc(14 + i * 24.0f, 24, 10, 255, 255, 255);
        s.pictures.push_back(text);
        s.pictures.push_back(bench::spritePicture(40, 300, 250, 90, 160));  // 9 progress bar

        const Color4B white{255, 255, 255, 255};
        const BlendFunc normal = BlendFunc::normal();
        s.draws.push_back({0, AffineTransform::identity(), white, normal, false});
        s.draws.push_back({1, AffineTransform::translation(312, 24), white, normal, false});
        s.draws.push_back({2, AffineTransform::translation(362, 330), white, normal, false});
        s.draws.push_back({3, AffineTransform::identity(), white, normal, true});
        s.draws.push_back({4, AffineTransform::translation(0, 34), white, normal, false});
        for (int i = 0; i < 12; ++i) {
            s.draws.push_back(
                {5, place(100 + (i % 2) * 110.0f, 90 + (i / 2) * 110.0f, 0.8f, 0, 128, 128), white,
                 normal, false});
        }
        s.draws.push_back({6, place(640, 420, 1, 20, 160, 160), white, normal, false});
        s.draws.push_back({6, place(700, 300, 0.9f, -35, 160, 160), white, normal, false});
        std::mt19937 rng(3);
        for (int i = 0; i < 60; ++i) {
            const float size = 10 + rng() % 30;
            const Color4B tint{255, uint8_t(180 + rng() % 75), uint8_t(200 + rng() % 55),
                               uint8_t(128 + rng() % 127)};
            s.draws.push_back({7,
                               place(float(300 + rng() % 420), float(200 + rng() % 400), size / 32,
                                     float(rng() % 360), 32, 32),
                               tint, BlendFunc::additive(), false});
        }
        s.draws.push_back(
            {8, AffineTransform::translation(362, 700), {237, 44, 188, 255}, normal, false});
        s.draws.push_back(
            {9, AffineTransform::translation(20, 200), {255, 255, 255, 200}, normal, false});
        return s;
    }();
    return scene;
}

// Target pixel -> texel map of a draw, exactly as the rasterizer derives it.
pixman_transform_t pixelToTexel(const Draw& d, const bench::Picture& p) {
    const AffineTransform& m = d.toTarget;
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    const double uX = m.d / det, uY = -m.c / det, vX = -m.b / det, vY = m.a / det;
    const double u0 = -(uX * m.tx + uY * m.ty), v0 = -(vX * m.tx + vY * m.ty);
    // Rows are stored top first, so texel row = height - v (or v when flipped).
    const double tV = d.flipY ? 1 : -1, tOffset = d.flipY ? 0 : p.height;
    pixman_transform_t t;
    auto fixed = [](double v) { return pixman_fixed_t(std::lround(v * 65536)); };
    t.matrix[0][0] = fixed(uX), t.matrix[0][1] = fixed(uY), t.matrix[0][2] = fixed(u0);
    t.matrix[1][0] = fixed(tV * vX), t.matrix[1][1] = fixed(tV * vY),
    t.matrix[1][2] = fixed(tV * v0 + tOffset);
    t.matrix[2][0] = 0, t.matrix[2][1] = 0, t.matrix[2][2] = pixman_fixed_1;
    return t;
}

void BM_FrameOurs(benchmark::State& state) {
    const Scene& scene = spaScene();
    std::vector<engine::RefPtr<engine::Texture>> textures;
    for (size_t i = 0; i < scene.pictures.size(); ++i) {
        const bench::Picture& p = scene.pictures[i];
        engine::Texture* t = engine::Texture::create(p.width, p.height);
        // The cover is a render target's texture: rows bottom-up, drawn flipped.
        const bool bottomUp =
            std::any_of(scene.draws.begin(), scene.draws.end(),
                        [&](const Draw& d) { return d.flipY && size_t(d.texture) == i; });
        const size_t rowBytes = size_t(p.width) * 4;
        for (int y = 0; y < p.height; ++y) {
            std::memcpy(t->mutablePixels() + rowBytes * y,
                        p.pixels.data() + rowBytes * (bottomUp ? p.height - 1 - y : y), rowBytes);
        }
        textures.emplace_back(t);
    }
    engine::RefPtr<engine::Texture> frame(engine::Texture::create(kWidth, kHeight));
    engine::Renderer renderer(*frame);
    for (auto _ : state) {
        renderer.clear({0, 0, 0, 255});
        for (const Draw& d : scene.draws) {
            const bench::Picture& p = scene.pictures[size_t(d.texture)];
            engine::TexturedQuad quad;
            quad.texture = textures[size_t(d.texture)].get();
            quad.source = Rect(0, 0, float(p.width), float(p.height));
            quad.size = Size(float(p.width), float(p.height));
            quad.toTarget = d.toTarget;
            quad.tint = d.tint;
            quad.blend = d.blend;
            quad.flipY = d.flipY;
            renderer.drawQuad(quad);
        }
        benchmark::DoNotOptimize(frame->pixels());
    }
}
BENCHMARK(BM_FrameOurs)->Unit(benchmark::kMicrosecond);

struct PixmanImageDeleter {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

// Premultiplied, as pixman composites. The cover stays upright, so pixman copies it without a
// transform (its fastest path for what our flipped sprite does).
PixmanImage toPixman(const bench::Picture& p) {
    pixman_image_t* image =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height, nullptr, 0);
    auto* bits = reinterpret_cast<uint32_t*>(pixman_image_get_data(image));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* s = &p.pixels[(size_t(y) * p.width + x) * 4];
            const uint32_t a = s[3];
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            bits[size_t(y) * p.width + x] = a << 24 | pm(s[0]) << 16 | pm(s[1]) << 8 | pm(s[2]);
        }
    pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return PixmanImage(image);
}

void BM_FramePixman(benchmark::State& state) {
    const Scene& scene = spaScene();
    std::vector<PixmanImage> images;
    for (const bench::Picture& p : scene.pictures) images.push_back(toPixman(p));
    PixmanImage frame(pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, nullptr, 0));
    const pixman_color_t black{0, 0, 0, 0xffff};
    for (auto _ : state) {
        const pixman_box32_t all{0, 0, kWidth, kHeight};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, frame.get(), &black, 1, &all);
        for (const Draw& d : scene.draws) {
            const bench::Picture& p = scene.pictures[size_t(d.texture)];
            pixman_image_t* source = images[size_t(d.texture)].get();
            const AffineTransform& m = d.toTarget;
            const bool translationOnly = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
            double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
            for (auto [x, y] : {std::pair{0.0, 0.0},
                                {double(p.width), 0.0},
                                {0.0, double(p.height)},
                                {double(p.width), double(p.height)}}) {
                const double tx = m.a * x + m.c * y + m.tx, ty = m.b * x + m.d * y + m.ty;
                minX = std::min(minX, tx), maxX = std::max(maxX, tx);
                minY = std::min(minY, ty), maxY = std::max(maxY, ty);
            }
            const int x0 = std::max(0, int(std::floor(minX))),
                      y0 = std::max(0, int(std::floor(minY)));
            const int x1 = std::min(kWidth, int(std::ceil(maxX))),
                      y1 = std::min(kHeight, int(std::ceil(maxY)));
            if (x0 >= x1 || y0 >= y1) continue;
            PixmanImage mask;
            if (d.tint.r != 255 || d.tint.g != 255 || d.tint.b != 255 || d.tint.a != 255) {
                const uint16_t a = uint16_t(d.tint.a * 257);
                if (d.texture == 8) {  // tinted text: a solid colour through the glyph coverage
                    const pixman_color_t c{uint16_t(d.tint.r * d.tint.a * 257 / 255),
                                           uint16_t(d.tint.g * d.tint.a * 257 / 255),
                                           uint16_t(d.tint.b * d.tint.a * 257 / 255), a};
                    PixmanImage colour(pixman_image_create_solid_fill(&c));
                    pixman_image_set_transform(source, nullptr);
                    pixman_image_composite32(PIXMAN_OP_OVER, colour.get(), source, frame.get(), 0,
                                             0, x0 - int(m.tx), y0 - int(m.ty), x0, y0, x1 - x0,
                                             y1 - y0);
                    continue;
                }
                const pixman_color_t opacity{0, 0, 0, a};
                mask.reset(pixman_image_create_solid_fill(&opacity));
            }
            if (translationOnly && !d.flipY) {
                pixman_image_set_transform(source, nullptr);
                pixman_image_composite32(
                    d.blend == BlendFunc::additive() ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, source,
                    mask.get(), frame.get(), x0 - int(m.tx), y0 - int(m.ty), 0, 0, x0, y0, x1 - x0,
                    y1 - y0);
                continue;
            }
            if (d.flipY) {
                pixman_image_set_transform(source, nullptr);
                pixman_image_composite32(PIXMAN_OP_OVER, source, mask.get(), frame.get(), x0, y0, 0,
                                         0, x0, y0, x1 - x0, y1 - y0);
                continue;
            }
            const pixman_transform_t t = pixelToTexel(d, p);
            pixman_image_set_transform(source, &t);
            pixman_image_composite32(
                d.blend == BlendFunc::additive() ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, source,
                mask.get(), frame.get(), x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        }
        benchmark::DoNotOptimize(pixman_image_get_data(frame.get()));
    }
}
BENCHMARK(BM_FramePixman)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const auto times = bench::runAll(argc, argv);
    if (!times.count("BM_FrameOurs") || !times.count("BM_FramePixman")) return 0;
    std::printf("ratio ours/pixman: %.3f\n", times.at("BM_FrameOurs") / times.at("BM_FramePixman"));
    return 0;
}
