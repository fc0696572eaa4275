// No scene flashes: over every scene played whole at 60 frames a second, no second holds more
// than three large flashes, a flash being a pair of opposite changes of relative luminance by
// 10 % or more (the darker state under 0.8) over a quarter of the screen or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "SceneTour.h"
#include "engine/director.h"
#include "engine/texture.h"

namespace {

constexpr int kBlock = 64;                  // pixels a side: 16 x 12 blocks on the tablet screen
constexpr double kChange = 0.1;             // relative luminance
constexpr double kDarkerBelow = 0.8;        // a change among very bright states is no flash
constexpr double kLargeArea = 0.25;         // of the screen
constexpr int kGather = 6;                  // frames over which one change may spread
constexpr int kSecond = 60;                 // frames
constexpr int kMostTransitionsASecond = 6;  // three flashes

// Each block's luminance swings are followed; a transition is a swing of kChange since the
// last one, in the other direction. A screen transition is when the blocks that made the same
// transition within kGather frames cover kLargeArea.
class FlashMeter {
public:
    struct Burst {
        int frame;
        int transitions;
        std::string state;
    };

    // RGBA rows; which way up does not matter.
    void frame(const uint8_t* pixels, int width, int height, const std::string& state) {
        const int columns = width / kBlock, rows = height / kBlock;
        if (blocks_.empty()) blocks_.assign(size_t(columns * rows), Block{});
        std::array<int, 2> changed{};
        for (int by = 0; by < rows; ++by)
            for (int bx = 0; bx < columns; ++bx) {
                const double l = blockLuminance(pixels, width, bx, by);
                Block& b = blocks_[size_t(by * columns + bx)];
                if (!b.seen) b = {true, 0, l, l};
                b.high = std::max(b.high, l);
                b.low = std::min(b.low, l);
                if (b.direction >= 0 && b.high - l >= kChange && l < kDarkerBelow) {
                    b = {true, -1, l, l};
                    ++changed[0];
                } else if (b.direction <= 0 && l - b.low >= kChange && b.low < kDarkerBelow) {
                    b = {true, 1, l, l};
                    ++changed[1];
                }
            }
        const double screenBlocks = double(columns * rows);
        for (int d = 0; d < 2; ++d) {
            recent_[d].push_back(changed[d]);
            if (recent_[d].size() > kGather) recent_[d].pop_front();
            int sum = 0;
            for (int n : recent_[d]) sum += n;
            if (sum >= kLargeArea * screenBlocks) {
                transitions_.push_back(frameIndex_);
                recent_[d].clear();
            }
        }
        while (!transitions_.empty() && transitions_.front() <= frameIndex_ - kSecond)
            transitions_.pop_front();
        if (int(transitions_.size()) > kMostTransitionsASecond &&
            (bursts_.empty() || bursts_.back().frame < frameIndex_ - kSecond))
            bursts_.push_back({frameIndex_, int(transitions_.size()), state});
        ++frameIndex_;
    }
    const std::vector<Burst>& bursts() const { return bursts_; }
    int frames() const { return frameIndex_; }

private:
    struct Block {
        bool seen = false;
        int direction = 0;  // of the last transition
        double high = 0, low = 0;
    };
    static double channel(int v) {
        static const std::array<double, 256> table = [] {
            std::array<double, 256> t{};
            for (int i = 0; i < 256; ++i) {
                const double c = i / 255.0;
                t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            }
            return t;
        }();
        return table[size_t(v)];
    }
    // Every fourth pixel of the block, both ways.
    static double blockLuminance(const uint8_t* pixels, int width, int bx, int by) {
        double sum = 0;
        int n = 0;
        for (int y = by * kBlock; y < (by + 1) * kBlock; y += 4)
            for (int x = bx * kBlock; x < (bx + 1) * kBlock; x += 4) {
                const uint8_t* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
                sum += 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
                ++n;
            }
        return sum / n;
    }

    std::vector<Block> blocks_;
    std::array<std::deque<int>, 2> recent_;
    std::deque<int> transitions_;
    std::vector<Burst> bursts_;
    int frameIndex_ = 0;
};

class Flashing : public ::testing::TestWithParam<tour::ScenePlay> {};

TEST_P(Flashing, NeverMoreThanThreeLargeFlashesASecond) {
    GameHarness game;
    FlashMeter meter;
    std::string state = "entering";
    game.watchFrames([&] {
        const engine::Texture& frame = engine::Director::instance().frame();
        meter.frame(frame.pixels(), frame.width(), frame.height(), state);
    });
    GetParam().play(game, [&](const std::string& reached) { state = reached; });
    game.watchFrames(nullptr);
    EXPECT_GT(meter.frames(), kSecond);
    std::string where;
    for (const FlashMeter::Burst& b : meter.bursts()) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "  at %.2f s, after \"%s\": %d large transitions in a second\n",
                      b.frame / double(kSecond), b.state.c_str(), b.transitions);
        where += line;
    }
    EXPECT_TRUE(where.empty()) << "flashes:\n" << where;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Flashing, ::testing::ValuesIn(tour::scenePlays()),
                         [](const auto& info) { return tour::testName(info.param); });

// The meter itself: a screen blinking black and white four times a second is caught, a slow
// fade is not.
std::vector<uint8_t> solid(uint8_t v) {
    std::vector<uint8_t> pixels(size_t(256 * 192) * 4, v);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

TEST(FlashMeterSelf, CatchesABlinkingScreenButNotAFade) {
    const std::vector<uint8_t> black = solid(0), white = solid(255);
    FlashMeter blinking;
    for (int f = 0; f < 2 * kSecond; ++f)
        blinking.frame(((f / 8) % 2 ? white : black).data(), 256, 192, "blink");
    EXPECT_FALSE(blinking.bursts().empty());

    FlashMeter fading;
    for (int f = 0; f < 2 * kSecond; ++f)
        fading.frame(solid(uint8_t(f * 2)).data(), 256, 192, "fade");
    EXPECT_TRUE(fading.bursts().empty());
}

}  // namespace
