#include "engine/random.h"

namespace engine {

namespace {

// PCG32 (O'Neill, XSH-RR output on a 64-bit LCG state).
class Pcg32 {
public:
    Pcg32(uint64_t seed, uint64_t stream) { reseed(seed, stream); }

    void reseed(uint64_t seed, uint64_t stream) {
        state_ = 0;
        increment_ = (stream << 1u) | 1u;
        next();
        state_ += seed;
        next();
    }

    uint32_t next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + increment_;
        const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rotation = uint32_t(old >> 59u);
        return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
    }

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

// Two independent streams, as the two C library generators they stand for are: drawing
// from one never shifts the other.
constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
constexpr uint64_t kStream32 = 0xda3e39cb94b95bdbULL;
constexpr uint64_t kStream31 = 0x2545f4914f6cdd1dULL;

Pcg32& source32() {
    static Pcg32 source(kDefaultSeed, kStream32);
    return source;
}

Pcg32& source31() {
    static Pcg32 source(kDefaultSeed, kStream31);
    return source;
}

}  // namespace

void Random::seed(uint64_t seed) {
    source32().reseed(seed, kStream32);
    source31().reseed(seed, kStream31);
}

uint32_t Random::next32() {
    return source32().next();
}

int32_t Random::next31() {
    return int32_t(source31().next() >> 1);
}

}  // namespace engine
