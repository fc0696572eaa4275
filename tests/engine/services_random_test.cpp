/*
 * Checks the random source through its two draws, next32 and next31, which a single seed call sets
 * up together. Each test seeds before drawing, so its numbers do not depend on what ran earlier.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/random.h"

using engine::Random;

namespace {

std::vector<uint32_t> draw32(int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::next32());
    return values;
}

}  // namespace

TEST(Random, TheSameSeedGivesTheSameNumbers) {
    Random::seed(1);
    const auto first = draw32(100);
    const int32_t first31 = Random::next31();
    Random::seed(1);
    EXPECT_EQ(draw32(100), first);
    EXPECT_EQ(Random::next31(), first31);
    Random::seed(2);
    EXPECT_NE(draw32(100), first);
}

TEST(Random, TheTwoSourcesDoNotDisturbEachOther) {
    Random::seed(7);
    const auto alone = draw32(20);
    Random::seed(7);
    std::vector<uint32_t> interleaved;
    for (int i = 0; i < 20; ++i) {
        // The result is thrown away on purpose: if both draws advanced one sequence, interleaved
        // would skip values and differ from alone.
        Random::next31();
        interleaved.push_back(Random::next32());
    }
    EXPECT_EQ(interleaved, alone);
}

TEST(Random, ValuesCoverTheirRangeEvenly) {
    Random::seed(12345);
    constexpr int kDraws = 64000;
    std::array<int, 16> low{}, high{};
    bool topBitSeen = false;
    for (int i = 0; i < kDraws; ++i) {
        const uint32_t v = Random::next32();
        topBitSeen |= (v >> 31) != 0;
        ++low[v % 16];
        ++high[v >> 28];
        const int32_t w = Random::next31();
        ASSERT_GE(w, 0);
    }
    EXPECT_TRUE(topBitSeen);
    for (int bucket = 0; bucket < 16; ++bucket) {
        // Each of the 16 buckets expects 64000 / 16 = 4000 hits, give or take 400. low sorts by
        // the bottom four bits, high by the top four.
        EXPECT_NEAR(low[bucket], kDraws / 16, kDraws / 16 / 10) << bucket;
        EXPECT_NEAR(high[bucket], kDraws / 16, kDraws / 16 / 10) << bucket;
    }
}
