// Synthetic flat-art pictures shaped like the game's: gradients, anti-aliased shapes, soft glows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace bench {

// Pictures are built in memory by blending shapes pixel by pixel onto a transparent canvas, with
// no drawing library. Each builder starts from blank and lays its shapes from back to front, so a
// later shape covers an earlier one. All painting passes through blend, which clips to the canvas,
// so shapes may hang over the edges.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // straight RGBA8, top row first

    void blend(int x, int y, float r, float g, float b, float a) {
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) return;
        uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
        const float da = p[3] / 255.0f, oa = a + da * (1 - a);
        // Straight alpha means the colour sum is weighted by alpha and then divided by the
        // resulting alpha. Half-opaque 200 over opaque 100 gives (200 * 0.5 + 100 * 0.5) / 1 =
        // 150; over a transparent pixel the new colour comes through undimmed.
        auto mix = [&](uint8_t d, float s) {
            return uint8_t(std::lround(oa > 0 ? (s * a + d * da * (1 - a)) / oa : 0));
        };
        p[0] = mix(p[0], r), p[1] = mix(p[1], g), p[2] = mix(p[2], b);
        p[3] = uint8_t(std::lround(oa * 255));
    }
    // Anti-aliased disc with an optional soft glow around it.
    void disc(float cx, float cy, float radius, float r, float g, float b, float glow = 0) {
        const int x0 = int(cx - radius - glow - 1), x1 = int(cx + radius + glow + 1);
        const int y0 = int(cy - radius - glow - 1), y1 = int(cy + radius + glow + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage comes from the distance to the pixel's centre: 1 from half a pixel
                // inside the rim, 0.5 on it, 0 from half a pixel outside.
                float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                if (glow > 0 && d > radius && d < radius + glow) {
                    // The glow starts at half strength on the rim and fades linearly: radius 165
                    // and glow 40 give 0.25 at distance 185. Taking the larger value keeps the
                    // rim's own coverage.
                    a = std::max(a, 0.5f * (1 - (d - radius) / glow));
                }
                blend(x, y, r, g, b, a);
            }
    }
};

inline Picture blank(int w, int h) {
    return {w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
}

// A full-screen scene like the share picture: sky gradient, moon, hills, clouds, flowers.
inline Picture sharePicture(int w = 1024, int h = 768) {
    Picture p = blank(w, h);
    for (int y = 0; y < h; ++y) {
        const float t = float(y) / h;
        for (int x = 0; x < w; ++x) p.blend(x, y, 150 + 100 * t, 130 + 60 * t, 230 - 20 * t, 1);
    }
    p.disc(290, 230, 165, 255, 244, 214, 40);
    for (auto [cx, cy, cr] : {std::tuple{230, 170, 22}, {300, 150, 12}, {340, 270, 30}}) {
        p.disc(float(cx), float(cy), float(cr), 245, 225, 190);
    }
    for (int x = 0; x < w; ++x) {
        const float top = 590 + 30 * std::sin(x * 0.006f);
        // Starting a row early catches the partly covered edge: with top at 590.3, row 590 gets
        // alpha 0.2 and row 591 gets 1.
        for (int y = int(top) - 1; y < h; ++y) {
            const float t = (y - top) / (h - top);
            p.blend(x, y, 150 - 90 * t, 225 - 60 * t, 200 - 50 * t,
                    std::clamp(y - top + 0.5f, 0.0f, 1.0f));
        }
    }
    for (auto [cx, cy] : {std::pair{120, 500}, {500, 460}, {860, 490}}) {
        p.disc(float(cx), float(cy), 50, 250, 235, 245);
        p.disc(cx + 50.0f, cy + 10.0f, 40, 250, 235, 245);
        p.disc(cx - 40.0f, cy + 20.0f, 35, 250, 235, 245);
    }
    // The fixed seed repeats the same number sequence on each run, so timings compare the same
    // picture.
    std::mt19937 rng(7);
    for (int i = 0; i < 12; ++i) {
        const float cx = float(rng() % w), cy = float(600 + rng() % 160);
        for (int k = 0; k < 5; ++k) {
            // 1.2566 radians is a fifth of a turn, which spaces the five petals evenly around the
            // centre.
            p.disc(cx + 22 * std::cos(k * 1.2566f), cy + 22 * std::sin(k * 1.2566f), 16, 250, 160,
                   200);
        }
        p.disc(cx, cy, 9, 255, 200, 60);
    }
    for (int i = 0; i < 60; ++i)
        p.disc(float(rng() % w), float(rng() % 450), 1.5f + rng() % 3, 255, 255, 255, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 40 + 10 * std::sin(y * 0.01f) || x > w - 40) p.blend(x, y, 236, 80, 150, 1);
    return p;
}

// A sprite: a flat shape with an outline and shading on a transparent canvas.
inline Picture spritePicture(int w, int h, float r, float g, float b) {
    Picture p = blank(w, h);
    const float radius = std::min(w, h) * 0.45f;
    p.disc(w / 2.0f, h / 2.0f, radius, r * 0.6f, g * 0.6f, b * 0.6f);
    // Three pixels smaller than the darker disc beneath, so a ring of that one stays visible as
    // the outline.
    p.disc(w / 2.0f, h / 2.0f, radius - 3, r, g, b);
    p.disc(w * 0.4f, h * 0.4f, radius * 0.3f, 255, 255, 255);
    return p;
}

// A soft round brush: opaque centre fading out to the edge.
inline Picture brushPicture(int size) {
    Picture p = blank(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d =
                std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
            // The factor 1.5 with the clamp keeps the inner third opaque; halfway out alpha is
            // 0.75, and the corners, beyond distance 1, stay transparent.
            p.blend(x, y, 255, 255, 255, std::clamp(1.5f * (1 - d), 0.0f, 1.0f));
        }
    return p;
}

}  // namespace bench
