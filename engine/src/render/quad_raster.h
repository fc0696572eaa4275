// Where a quad lands on a target: the rows and runs of pixels whose centres it covers, and the
// texel position each run starts at. The pixel work is left to whoever walks the runs.
#pragma once

#include <cstdint>

#include "engine/renderer.h"
#include "render/span_sampler.h"

namespace engine::render {

// The whole pixels x of row centre py with 0 <= k * py + c + b * (x + 0.5) < limit, as
// [first, last). The crossings move linearly with py, so a row costs no division.
class PixelRange {
public:
    PixelRange() = default;
    PixelRange(double c, double k, double b, double limit);
    void at(double py, double& first, double& last) const;

private:
    double b_ = 0;
    double zero_ = 0, atLimit_ = 0, slope_ = 0;
    double constantC_ = 0, limit_ = 0;
};

// Texel position (unshifted) of a target position: s = sX * x + sY * y + s0, t likewise.
struct TexelMap {
    double sX = 0, sY = 0, s0 = 0, tX = 0, tY = 0, t0 = 0;
};

// One row's run of covered pixels.
struct QuadRun {
    int x0 = 0, count = 0;
    int64_t s = 0, t = 0;  // texel position of the first pixel's sample (fixed point)
};

// The pixels k in [0, count) with lo <= s + k * ds < hi, as [first, end).
void stepRange(int64_t s, int64_t ds, int64_t lo, int64_t hi, int count, int& first, int& end);

// Texel columns or rows [lo, hi] a sample's own texel index must lie in; open ends are huge.
struct TexelSpan {
    int64_t lo, hi;
};
inline constexpr int64_t kOpenEnd = int64_t(1) << 28;  // times kFixedOne still fits

// The sample indices whose reads touch texels [first, end) of a window side [minI, maxI]
// (reads past the window's edge come back to its edge texel). Bilinear reads i and i + 1.
TexelSpan touching(int first, int end, int minI, int maxI, bool bilinear);
// Those whose reads all lie in [first, end).
TexelSpan within(int first, int end, int minI, int maxI, bool bilinear);

// The part of a run whose samples have their column in xs and their row in ys.
QuadRun restrict(const QuadRun& run, int64_t ds, int64_t dt, TexelSpan xs, TexelSpan ys);
QuadRun restrictColumns(const QuadRun& run, int64_t ds, int64_t dt, int x0, int x1);  // pixels

class QuadRaster {
public:
    QuadRaster(const TexturedQuad& quad, int targetWidth, int targetHeight);

    bool isEmpty() const { return empty_; }  // nothing to draw at all
    int rowBegin() const { return rowBegin_; }
    int rowEnd() const { return rowEnd_; }
    PixelRect bounds() const;                        // every pixel a run can hold
    bool rowsUpward() const { return rowsUpward_; }  // the texture streams forwards this way
    bool run(int y, QuadRun& out) const;             // false: row y holds no pixel of the quad
    // From now on runs hold only pixels whose samples may read texels in the given rectangle
    // (a few more, never fewer); the runs still start their samples where the whole quad's do.
    void trimToTexels(const PixelRect& texels);

    // Sampling (textured quads only)
    const TexelWindow& window() const { return window_; }
    int64_t ds() const { return ds_; }  // texel step from one pixel to the next on a row
    int64_t dt() const { return dt_; }
    bool nearest() const { return nearest_; }
    bool rotated() const { return rotated_; }
    bool unitScale() const { return unitScale_; }
    bool isAxisAligned() const { return !uVaries_ && !vVaries_; }  // every row the same columns
    const TexelMap& texelMap() const { return map_; }

private:
    bool empty_ = true;
    int rowBegin_ = 0, rowEnd_ = 0;
    int columnBegin_ = 0, columnEnd_ = 0;
    bool rowsUpward_ = true;
    int targetWidth_ = 0;
    bool textured_ = false;
    TexelWindow window_;
    TexelMap map_;
    int64_t ds_ = 0, dt_ = 0;
    double sampleShift_ = 0;
    bool nearest_ = true, rotated_ = false, unitScale_ = false;
    PixelRange uRange_, vRange_;
    bool uVaries_ = false, vVaries_ = false;
    struct NodeMap {  // node position of a target position, u = uX * x + uY * y + u0
        double uX, uY, u0, vX, vY, v0;
    } toNode_{};
    struct TexelToNode {  // texel s = sU * u + sOffset, t = tV * v + tOffset
        double sU, sOffset, tV, tOffset;
    } texelToNode_{1, 0, 1, 0};
    AffineTransform toTarget_;
    double width_ = 0, height_ = 0;  // the quad's, node space
    PixelRange uTrim_, vTrim_;
    bool trimmed_ = false;
    double uFirst_ = 0, uLast_ = 0, vFirst_ = 0, vLast_ = 0;
};

}  // namespace engine::render
