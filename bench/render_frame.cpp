// The spa's busiest frame, its quads recorded from a run of the game, drawn by our rasterizer
// and by pixman doing the same work.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "BenchScenes.h"
#include "bench_report.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "render/quad_raster.h"

namespace {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::DrawList;
using engine::RecordedDraw;
using engine::Texture;

// Both benchmarks start each frame from this opaque black, so the two do the same clearing work.
constexpr engine::Color4B kClearColour{0, 0, 0, 255};

struct RecordedFrame {
    DrawList draws;
    int width = 0, height = 0;
};

// The scene is played once, on the first call, and later calls return the same recording. The
// draws and the size are taken while the player is still alive, as it goes away when the lambda
// returns.
const RecordedFrame& spaFrame() {
    static const RecordedFrame frame = [] {
        bench::Player player;
        // Index 2 is the spa entry of benchScenes(), so reordering that list would change the
        // frame measured here.
        bench::benchScenes()[2].busiest(player);
        const engine::Director& director = engine::Director::instance();
        return RecordedFrame{director.recordFrame(), director.frame().width(),
                             director.frame().height()};
    }();
    return frame;
}

// The target and the renderer are made once outside the loop, so only drawing the recorded quads
// is timed.
void BM_FrameOurs(benchmark::State& state) {
    const RecordedFrame& recorded = spaFrame();
    engine::RefPtr<Texture> frame(Texture::create(recorded.width, recorded.height));
    engine::Renderer renderer(*frame);
    for (auto _ : state) {
        recorded.draws.drawOver(renderer, kClearColour);
        benchmark::DoNotOptimize(frame->pixels());
    }
}
BENCHMARK(BM_FrameOurs)->Unit(benchmark::kMicrosecond);

// Drops one reference, so pixman frees an image when its last holder lets go.
struct PixmanImageDeleter {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

// The pixman composite doing one recorded quad's work: the same texels, transform, filter,
// tint and blend (on premultiplied pixels, as pixman composites).
struct PixmanDraw {
    PixmanImage source, mask;
    pixman_op_t op = PIXMAN_OP_OVER;
    int x0 = 0, y0 = 0, width = 0, height = 0;
    int sourceX = 0, sourceY = 0;  // where the box's first pixel reads, untransformed sources
};

// Matches the source and destination factors to the Porter-Duff operator with the same effect on
// premultiplied pixels. Zero with OneMinusSrcAlpha keeps destination * (1 - source alpha), which
// is OUT_REVERSE, and DstAlpha with Zero keeps source * destination alpha, which is IN. Any other
// pair is drawn as OVER, so a new blend needs a line here.
pixman_op_t operatorFor(BlendFunc blend) {
    using F = BlendFactor;
    if (blend == BlendFunc::additive()) return PIXMAN_OP_ADD;
    if (blend == BlendFunc{F::One, F::Zero}) return PIXMAN_OP_SRC;
    if (blend == BlendFunc{F::Zero, F::OneMinusSrcAlpha}) return PIXMAN_OP_OUT_REVERSE;
    if (blend == BlendFunc{F::DstAlpha, F::Zero}) return PIXMAN_OP_IN;
    return PIXMAN_OP_OVER;
}

// Widens 8-bit channels to pixman's 16 bits, where 255 * 257 = 65535. Red 128 at alpha 128 gives
// 128 * 128 * 257 / 255 = 16512, and the alpha itself becomes 32896.
pixman_color_t premultiplied(engine::Color4B c) {
    auto channel = [&](uint8_t v) { return uint16_t(v * c.a * 257 / 255); };
    return {channel(c.r), channel(c.g), channel(c.b), uint16_t(c.a * 257)};
}

// Whole textures converted once: pixman's a8r8g8b8, premultiplied, rows as stored.
class PixmanTextures {
public:
    // The cache is keyed by the texture's address and keeps ownership: the returned pointer is
    // valid only as long as this object lives.
    pixman_image_t* of(const Texture* t) {
        auto& image = images_[t];
        if (image) return image.get();
        // Given no bits, pixman allocates them itself; at four bytes a pixel the rows lie without
        // gaps, which the flat index below relies on.
        image.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, t->width(), t->height(), nullptr, 0));
        auto* bits = reinterpret_cast<uint32_t*>(pixman_image_get_data(image.get()));
        for (int i = 0; i < t->width() * t->height(); ++i) {
            const uint8_t* s = t->pixels() + size_t(i) * 4;
            const uint32_t a = s[3];
            // Adding 127 before dividing rounds to the nearest value instead of down.
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            bits[i] = a << 24 | pm(s[0]) << 16 | pm(s[1]) << 8 | pm(s[2]);
        }
        return image.get();
    }

private:
    std::map<const Texture*, PixmanImage> images_;
};

// Returns a draw with a null source when the quad covers nothing, and the caller drops those. The
// rows and the texel window come from our own QuadRaster, so both sides work on the same part of
// the frame and texture.
PixmanDraw pixmanDraw(const RecordedDraw& d, int frameWidth, int frameHeight,
                      PixmanTextures& textures) {
    PixmanDraw out;
    const engine::render::QuadRaster raster(d.quad, frameWidth, frameHeight);
    if (raster.isEmpty()) return out;
    // The quad's box on the frame.
    const engine::AffineTransform& m = d.quad.toTarget;
    // With rotation any corner can be the outermost one, so all four are transformed.
    const float qw = d.quad.size.width, qh = d.quad.size.height;
    float minX = HUGE_VALF, maxX = -HUGE_VALF;
    for (const engine::Vec2 p :
         {engine::Vec2(0, 0), engine::Vec2(qw, 0), engine::Vec2(0, qh), engine::Vec2(qw, qh)}) {
        minX = std::min(minX, m.apply(p).x);
        maxX = std::max(maxX, m.apply(p).x);
    }
    // Rounded outwards, then clipped to the frame: corners from 10.3 to 20.2 give x0 = 10 and
    // width = 21 - 10 = 11.
    out.x0 = std::max(0, int(std::floor(minX)));
    out.width = std::min(frameWidth, int(std::ceil(maxX))) - out.x0;
    // pixman's frame keeps its rows top first, ours bottom first: upright pictures need no
    // transform there, which gives pixman its fastest paths.
    out.y0 = frameHeight - raster.rowEnd();
    // On a frame 768 high, rows 100 to 300 counted from the bottom become y0 = 468 and height =
    // 200.
    out.height = raster.rowEnd() - raster.rowBegin();
    out.op = operatorFor(d.quad.blend);
    const engine::Color4B tint = d.quad.tint;
    // An untextured quad is its tint alone, already in the source colour, so it returns without a
    // mask.
    if (!d.quad.texture) {
        const pixman_color_t colour = premultiplied(tint);
        out.source.reset(pixman_image_create_solid_fill(&colour));
        return out;
    }
    // The texels the quad reads, as an image of its own sharing the texture's bits.
    const engine::render::TexelWindow& window = raster.window();
    pixman_image_t* whole = textures.of(d.quad.texture);
    // The first texel of the window inside the converted texture. The image made from it only
    // borrows these bits, so the PixmanTextures must outlive the draw.
    uint32_t* bits = pixman_image_get_data(whole) + size_t(window.minY) * d.quad.texture->width() +
                     size_t(window.minX);
    // The window's bounds are inclusive, hence the + 1. The row step stays that of the whole
    // texture, in bytes.
    out.source.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, window.maxX - window.minX + 1,
                                              window.maxY - window.minY + 1, bits,
                                              d.quad.texture->width() * 4));
    const engine::render::TexelMap& map = raster.texelMap();
    // To pixman's 16.16 fixed point: 0.5 becomes 32768.
    auto fixed = [](double v) { return pixman_fixed_t(std::lround(v * 65536)); };
    const double h = frameHeight;
    // Takes a pixel of pixman's frame to a texel of the window. Our row is h - y, so sY * (h - y)
    // + s0 splits into the factor -sY and the constant sY * h + s0; subtracting the window's
    // corner makes the result relative to the cut-out image.
    pixman_transform_t transform = {
        {{fixed(map.sX), fixed(-map.sY), fixed(map.sY * h + map.s0 - window.minX)},
         {fixed(map.tX), fixed(-map.tY), fixed(map.tY * h + map.t0 - window.minY)},
         {0, 0, pixman_fixed_1}}};
    // Whole-texel shifts need no transform at all: pixman copies straight from the source.
    const pixman_fixed_t* row0 = transform.matrix[0];
    const pixman_fixed_t* row1 = transform.matrix[1];
    if (row0[0] == pixman_fixed_1 && row0[1] == 0 && row1[0] == 0 && row1[1] == pixman_fixed_1 &&
        pixman_fixed_frac(row0[2]) == 0 && pixman_fixed_frac(row1[2]) == 0) {
        // The shift moves into the read position: a box at x0 = 40 with a shift of -30 reads from
        // column 10.
        out.sourceX = out.x0 + pixman_fixed_to_int(row0[2]);
        out.sourceY = out.y0 + pixman_fixed_to_int(row1[2]);
    } else {
        // pixman runs the source position through the transform, so it has to be the frame
        // position that the matrix expects.
        out.sourceX = out.x0;
        out.sourceY = out.y0;
        pixman_image_set_transform(out.source.get(), &transform);
        // Samples just past the window repeat its edge texels; by default they would read as
        // transparent and fade the picture's rim.
        pixman_image_set_repeat(out.source.get(), PIXMAN_REPEAT_PAD);
    }
    pixman_image_set_filter(out.source.get(),
                            raster.nearest() ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                            nullptr, 0);
    // Opacity alone is a plain solid mask; a colour multiplies channel by channel.
    if (tint != engine::Color4B{255, 255, 255, 255}) {
        const bool coloured = tint.r != 255 || tint.g != 255 || tint.b != 255;
        // Without component alpha only the mask's alpha counts, so black will do for plain
        // opacity. With it, each channel is scaled by its own premultiplied mask channel.
        const pixman_color_t colour =
            premultiplied(coloured ? tint : engine::Color4B{0, 0, 0, tint.a});
        out.mask.reset(pixman_image_create_solid_fill(&colour));
        pixman_image_set_component_alpha(out.mask.get(), coloured);
    }
    return out;
}

// Texture conversion and draw set-up happen before the loop, leaving the clear and the composites
// as the timed work.
void BM_FramePixman(benchmark::State& state) {
    const RecordedFrame& recorded = spaFrame();
    // Declared before the draws so that it is destroyed after them, as their sources point into
    // its bits.
    PixmanTextures textures;
    std::vector<PixmanDraw> draws;
    // The recorded order is kept, since each quad blends onto what the earlier ones left.
    for (const RecordedDraw& d : recorded.draws.draws()) {
        PixmanDraw draw = pixmanDraw(d, recorded.width, recorded.height, textures);
        if (draw.source) draws.push_back(std::move(draw));
    }
    PixmanImage frame(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, recorded.width, recorded.height, nullptr, 0));
    const pixman_color_t black = premultiplied(kClearColour);
    for (auto _ : state) {
        const pixman_box32_t all{0, 0, recorded.width, recorded.height};
        // SRC overwrites the last iteration's picture; without it the blends would pile up from
        // frame to frame.
        pixman_image_fill_boxes(PIXMAN_OP_SRC, frame.get(), &black, 1, &all);
        for (const PixmanDraw& d : draws) {
            pixman_image_composite32(d.op, d.source.get(), d.mask.get(), frame.get(), d.sourceX,
                                     d.sourceY, 0, 0, d.x0, d.y0, d.width, d.height);
        }
        benchmark::DoNotOptimize(pixman_image_get_data(frame.get()));
    }
}
BENCHMARK(BM_FramePixman)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Plays and records the scene up front, so neither benchmark pays for it.
    spaFrame();
    const auto times = bench::runAll(argc, argv);
    // The ratio needs both times, and a run that yields only one of them ends without it.
    if (!times.count("BM_FrameOurs") || !times.count("BM_FramePixman")) return 0;
    // Below 1 our rasterizer is the faster of the two.
    std::printf("spa ours/pixman: %.3f\n", times.at("BM_FrameOurs") / times.at("BM_FramePixman"));
    return 0;
}
