/*
 * Draws textured and plain quads into a texture's pixels in software. drawQuad has QuadRaster turn
 * a quad into one run of pixels per row, narrows each run to the clip and to the texels that can
 * show, and passes it to drawRun, which samples, tints and blends; opaque stretches may go
 * straight to sampleRun as a copy. While a recording is set, drawQuad only stores the quad.
 * footprint and replaces draw nothing: they work out which pixels a quad may touch and which it
 * overwrites completely.
 */
#include "engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/draw_list.h"
#include "render/pixel_math.h"
#include "render/quad_raster.h"
#include "render/span_blend.h"
#include "render/span_sampler.h"

namespace engine {

namespace {

using render::kFixedOne;
using render::QuadRaster;
using render::QuadRun;
using render::SpanBlender;
using render::U32x4;
using render::U8x16;

}  // namespace

Renderer::Renderer(Texture& target)
    : target_(target), clip_(0, 0, target.width(), target.height()) {}

void Renderer::clear(Color4B c) {
    const PixelRect area = clip_.intersected(PixelRect(0, 0, target_.width(), target_.height()));
    if (area.isEmpty()) return;
    uint8_t* pixels = target_.mutablePixels(area);
    const uint8_t colour[4] = {c.r, c.g, c.b, c.a};
    const bool write[4] = {mask_.r, mask_.g, mask_.b, mask_.a};
    const bool all = write[0] && write[1] && write[2] && write[3];
    // Going through memcpy keeps the bytes in r, g, b, a order in memory, so the vector store and
    // the pixel-by-pixel tail write the same thing. A row of 10 pixels takes two stores of four
    // and two single copies.
    uint32_t word;
    std::memcpy(&word, colour, 4);
    const U8x16 four = (U8x16)(U32x4{word, word, word, word});
    for (int y = area.y0; y < area.y1; ++y) {
        uint8_t* p = pixels + (size_t(y) * target_.width() + area.x0) * 4;
        const int count = area.width();
        if (all) {
            int i = 0;
            for (; i + 4 <= count; i += 4) render::store16(p + i * 4, four);
            for (; i < count; ++i) std::memcpy(p + i * 4, colour, 4);
            continue;
        }
        for (int i = 0; i < count; ++i) {
            for (int ch = 0; ch < 4; ++ch) {
                if (write[ch]) p[i * 4 + ch] = colour[ch];
            }
        }
    }
}

void Renderer::drawQuad(const TexturedQuad& given) {
    TexturedQuad quad = given;
    // The override is settled before the recording branch, so a recorded quad carries the blend
    // and mask in force when it was issued.
    quad.blend = blendOverride_.value_or(given.blend);
    if (recording_) {
        recording_->add(quad, mask_);
        return;
    }
    const Texture* texture = quad.texture;
    // A plain quad's colour is written into the span further down, so the blender gets a neutral
    // tint. Passing quad.tint here as well would multiply the colour by itself.
    const SpanBlender blender(quad.blend, mask_, texture ? quad.tint : Color4B{255, 255, 255, 255});
    if (blender.writesNothing()) return;
    // Wherever the source is clear such a blend changes nothing: at opacity 0 it is clear
    // everywhere, and of a texture only the texels that show need a look.
    const bool clearChangesNothing = blender.ignoresClearSource();
    if (quad.tint.a == 0 && clearChangesNothing) return;
    QuadRaster raster(quad, target_.width(), target_.height());
    if (raster.isEmpty()) return;
    const PixelRect area = raster.bounds().intersected(clip_);
    if (area.isEmpty()) return;

    const render::TexelWindow& window = raster.window();
    const bool bilinear = !raster.nearest();
    const PixelRect windowRect(window.minX, window.minY, window.maxX + 1, window.maxY + 1);
    PixelRect visible = windowRect;
    // Only a blend that leaves the target alone under a clear source may pass over clear texels. A
    // plain copy has to write them too.
    const bool skipClear = texture && clearChangesNothing;
    if (skipClear) {
        visible = texture->visibleBox(windowRect);
        if (visible.isEmpty()) return;
    }
    if (skipClear && visible != windowRect) {
        raster.trimToTexels(visible);
        if (raster.isEmpty()) return;
    }
    constexpr render::TexelSpan kAll{-render::kOpenEnd, render::kOpenEnd};
    // Rotated quads are left out because their samples change texel row along a run, while the row
    // coverage used below describes whole single rows.
    const bool copyOpaque = texture && blender.copiesOpaqueSource() && !raster.rotated();

    // Room for a full target row, which no run exceeds once it is cut to the area. A plain quad
    // fills it once and every row blends from its start.
    span_.resize(size_t(target_.width()) * 4);
    if (!texture) {
        const uint8_t colour[4] = {quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a};
        for (int i = 0; i < target_.width(); ++i) std::memcpy(span_.data() + i * 4, colour, 4);
    }

    uint8_t* targetPixels = target_.mutablePixels(area);
    const int64_t ds = raster.ds(), dt = raster.dt();
    // Rows go the way the texture's rows lie in memory (top first for an upright picture,
    // bottom first for a render target's), so its reads stream forwards.
    const int rowBegin = std::max(raster.rowBegin(), area.y0);
    const int rowEnd = std::min(raster.rowEnd(), area.y1);
    const int rowStep = raster.rowsUpward() ? 1 : -1;
    const int firstRow = rowStep > 0 ? rowBegin : rowEnd - 1;
    QuadRun run;
    // Both ends are tested so that one loop serves both directions; an empty row range stops
    // before the first pass either way.
    for (int y = firstRow; y >= rowBegin && y < rowEnd; y += rowStep) {
        if (!raster.run(y, run)) continue;
        run = render::restrictColumns(run, ds, dt, area.x0, area.x1);
        if (run.count == 0) continue;
        uint8_t* row = targetPixels + size_t(y) * target_.width() * 4;
        if (!texture) {
            blender.blend(span_.data(), row + run.x0 * 4, run.count);
            continue;
        }
        if (raster.rotated()) {
            drawRun(raster, blender, quad, run, row);
            continue;
        }
        // Unrotated: every sample of the row reads the same one or two texel rows.
        const int ty = int(run.t >> render::kFixedShift);
        // Clamped the way the reads are: with maxY 63 and ty 63, a bilinear sample's second row is
        // 63 again, not 64.
        const TexelRowCoverage& top =
            texture->rowCoverage(std::clamp(ty, window.minY, window.maxY));
        const TexelRowCoverage& bottom =
            texture->rowCoverage(std::clamp(bilinear ? ty + 1 : ty, window.minY, window.maxY));
        if (skipClear) {
            // What shows is the union of the two rows, since a texel visible in either one affects
            // the sample. Rows showing 10 to 20 and 12 to 25 give 10 to 25, then cut to the
            // visible box. A bilinear sample at index 9 also reads texel 10, which is why
            // touching() turns texels into sample indices.
            const int first = std::max(std::min(top.visibleFirst, bottom.visibleFirst), visible.x0);
            const int end = std::min(std::max(top.visibleEnd, bottom.visibleEnd), visible.x1);
            run = render::restrict(run, ds, dt,
                                   render::touching(first, end, window.minX, window.maxX, bilinear),
                                   kAll);
            if (run.count == 0) continue;
        }
        QuadRun opaque;
        if (copyOpaque) {
            // What may be copied is the intersection, since a blended sample is opaque only if all
            // the texels it reads are. Opaque stretches of 10 to 20 and 12 to 25 leave 12 to 20.
            const int first = std::max({top.opaqueFirst, bottom.opaqueFirst, window.minX});
            const int end = std::min({top.opaqueEnd, bottom.opaqueEnd, window.maxX + 1});
            opaque = render::restrict(
                run, ds, dt, render::within(first, end, window.minX, window.maxX, bilinear), kAll);
        }
        // A QuadRun starts with count 0, so this also catches the blends for which copyOpaque is
        // false.
        if (opaque.count == 0) {
            drawRun(raster, blender, quad, run, row);
            continue;
        }
        // Blend the edges, copy the opaque middle as it is.
        const QuadRun before = render::restrictColumns(run, ds, dt, run.x0, opaque.x0);
        const QuadRun after =
            render::restrictColumns(run, ds, dt, opaque.x0 + opaque.count, run.x0 + run.count);
        if (before.count > 0) drawRun(raster, blender, quad, before, row);
        // Written directly into the target row, without passing through the span. The blends let
        // in by copyOpaque would give the same pixels for an opaque source.
        sampleRun(raster, opaque, row + opaque.x0 * 4);
        if (after.count > 0) drawRun(raster, blender, quad, after, row);
    }
}

namespace {

// Whether the quad sets the pixels it covers from its own samples alone, wherever they are
// opaque: a copy, or a source over at full alpha, on every channel.
bool overwrites(const TexturedQuad& quad, ColorMask mask) {
    using F = BlendFactor;
    // The alpha test errs towards no: a copy with a tint alpha of 254 is turned away although it
    // would overwrite as well.
    return mask == ColorMask{} && quad.tint.a == 255 &&
           (quad.blend == BlendFunc{F::One, F::Zero} || quad.blend == BlendFunc::normal());
}

// The pixels an axis-aligned quad that overwrites covers; empty for any other quad.
PixelRect overwritten(const TexturedQuad& quad, const QuadRaster& raster, ColorMask mask) {
    if (!overwrites(quad, mask) || !raster.isAxisAligned()) return {};
    QuadRun run;
    // An axis-aligned quad covers the same columns on every row, so its first run gives the width
    // of the whole rectangle. The renderer's clip plays no part here.
    if (!raster.run(raster.rowBegin(), run)) return {};
    return PixelRect(run.x0, raster.rowBegin(), run.x0 + run.count, raster.rowEnd());
}

// Whether the quad's result on the pixels it overwrites depends on its texels' alpha.
bool needsOpaqueTexels(const TexturedQuad& quad) {
    // A copy replaces the target whatever its texels' alpha is, and a plain quad has already had
    // its tint alpha tested by overwrites().
    return quad.texture && quad.blend != BlendFunc{BlendFactor::One, BlendFactor::Zero};
}

// Every texel the samples of the pixels in area may read, bilinear pairs included.
PixelRect texelsRead(const QuadRaster& raster, const PixelRect& area) {
    const render::TexelMap& m = raster.texelMap();
    double minS = HUGE_VAL, maxS = -HUGE_VAL, minT = HUGE_VAL, maxT = -HUGE_VAL;
    // The map is linear, so its extremes lie at the corners, and the four corner pixel centres are
    // enough. For columns 10 to 20 those are x = 10.5 and 19.5.
    for (const double x : {area.x0 + 0.5, area.x1 - 0.5}) {
        for (const double y : {area.y0 + 0.5, area.y1 - 0.5}) {
            const double s = m.sX * x + m.sY * y + m.s0, t = m.tX * x + m.tY * y + m.t0;
            minS = std::min(minS, s), maxS = std::max(maxS, s);
            minT = std::min(minT, t), maxT = std::max(maxT, t);
        }
    }
    // Reads past the window's edge come back to its edge texel.
    const render::TexelWindow& w = raster.window();
    auto texel = [](double v, int lo, int hi) {
        return int(std::clamp(std::floor(v), double(lo), double(hi)));
    };
    // A margin of one texel on each side takes in the bilinear neighbour. With s from 4.5 to 9.5
    // the first column is floor(3.5) = 3 and the last floor(10.5) = 10; the + 1 outside makes the
    // end exclusive, so the columns are [3, 11).
    return PixelRect(texel(minS - 1, w.minX, w.maxX), texel(minT - 1, w.minY, w.maxY),
                     texel(maxS + 1, w.minX, w.maxX) + 1, texel(maxT + 1, w.minY, w.maxY) + 1);
}

}  // namespace

Renderer::Footprint Renderer::footprint(const TexturedQuad& quad) const {
    const SpanBlender blender(quad.blend, mask_,
                              quad.texture ? quad.tint : Color4B{255, 255, 255, 255});
    if (blender.writesNothing() || (quad.tint.a == 0 && blender.ignoresClearSource())) return {};
    const QuadRaster raster(quad, target_.width(), target_.height());
    if (raster.isEmpty()) return {};
    Footprint f{raster.bounds(), overwritten(quad, raster, mask_)};
    if (!f.replaced.isEmpty() && needsOpaqueTexels(quad)) {
        // Opaque texels, bilinear or not, blend to themselves.
        const render::TexelWindow& w = raster.window();
        // Tests the whole window, not just the texels the samples read. One translucent texel
        // anywhere in it empties replaced, though replaces() may still say yes for a smaller area.
        if (!quad.texture->isOpaque(PixelRect(w.minX, w.minY, w.maxX + 1, w.maxY + 1))) {
            f.replaced = {};
        }
    }
    return f;
}

bool Renderer::replaces(const TexturedQuad& quad, const PixelRect& area) const {
    // The tests that need no raster come first, and the look at the texels comes last, limited to
    // those the area reads.
    if (area.isEmpty() || !overwrites(quad, mask_)) return false;
    const QuadRaster raster(quad, target_.width(), target_.height());
    if (raster.isEmpty() || !overwritten(quad, raster, mask_).contains(area)) return false;
    return !needsOpaqueTexels(quad) || quad.texture->isOpaque(texelsRead(raster, area));
}

// The samples of a run into out, straight from the texture when texels land on pixels.
const uint8_t* Renderer::sampleRun(const QuadRaster& raster, const QuadRun& run, uint8_t* out) {
    const render::TexelWindow& window = raster.window();
    const int64_t ds = raster.ds(), dt = raster.dt();
    const int64_t s = run.s, t = run.t;
    const int count = run.count;
    // With no fraction in s or t, a bilinear sample is exactly one texel. Joining the two with |
    // checks both fractions at once.
    const bool onGrid = raster.nearest() || ((s | t) & (kFixedOne - 1)) == 0;
    if (!raster.rotated() && raster.unitScale() && onGrid) {
        const int tx = int(s >> render::kFixedShift), ty = int(t >> render::kFixedShift);
        // The texel of the last pixel, whichever way the run goes: mirrored, from tx 9 with 4
        // pixels, it is 9 + (1 - 4) = 6.
        const int tEnd = tx + (ds > 0 ? count - 1 : 1 - count);
        // The direct copy doesn't clamp, so both ends must lie inside the window. Any other run
        // falls through to the samplers below.
        if (ty >= window.minY && ty <= window.maxY && std::min(tx, tEnd) >= window.minX &&
            std::max(tx, tEnd) <= window.maxX) {
            const uint8_t* texels = window.pixels + size_t(ty) * window.stride;
            if (ds > 0) {
                std::memcpy(out, texels + tx * 4, size_t(count) * 4);
            } else {
                for (int i = 0; i < count; ++i) std::memcpy(out + i * 4, texels + (tx - i) * 4, 4);
            }
            return out;
        }
    }
    if (raster.nearest()) {
        render::sampleNearest(window, s, t, ds, dt, count, out);
    } else {
        render::sampleBilinear(window, s, t, ds, dt, count, out, blendedRows_);
    }
    return out;
}

// Samples, tints and blends one run into its target row.
void Renderer::drawRun(const QuadRaster& raster, const SpanBlender& blender,
                       const TexturedQuad& quad, const QuadRun& run, uint8_t* row) {
    // drawQuad must have sized span_ first. It also sends only textured quads here, so
    // quad.texture is used without a test.
    uint8_t* span = span_.data();
    if (blender.erases()) {
        // Erasing depends on the source's alpha alone, so it works from the alpha plane and never
        // fills the span with colours.
        render::eraseBySamples(raster.window(), quad.texture->alphaPlane(), quad.texture->width(),
                               raster.nearest(), run.s, run.t, raster.ds(), raster.dt(), run.count,
                               blender.tintAlpha(), blender.erasesEveryChannel(), row + run.x0 * 4);
        return;
    }
    const uint8_t* source = nullptr;
    const render::TexelWindow& window = raster.window();
    // Texels that land exactly on pixels are read where they lie.
    const bool onGrid = raster.nearest() || ((run.s | run.t) & (kFixedOne - 1)) == 0;
    // The blend reads its source forwards, so a mirrored run can't use the texture in place and
    // goes through sampleRun instead.
    if (!raster.rotated() && raster.unitScale() && onGrid && raster.ds() > 0) {
        const int tx = int(run.s >> render::kFixedShift), ty = int(run.t >> render::kFixedShift);
        if (ty >= window.minY && ty <= window.maxY && tx >= window.minX &&
            tx + run.count - 1 <= window.maxX) {
            source = window.pixels + size_t(ty) * window.stride + size_t(tx) * 4;
        }
    }
    if (!source) source = sampleRun(raster, run, span);
    if (blender.needsTintedSource()) {
        // The tint is applied in place, and source may point into the texture itself. Without this
        // copy the texture's own pixels would be changed.
        if (source != span) std::memcpy(span, source, size_t(run.count) * 4);
        render::tintSpan(span, run.count, quad.tint);
        source = span;
    }
    blender.blend(source, row + run.x0 * 4, run.count);
}

}  // namespace engine
