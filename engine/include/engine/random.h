// Seedable random sources standing in for the C library's generators.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(uint64_t seed);
    static uint32_t next32();  // uniform over 0 .. 2^32-1
    static int32_t next31();   // uniform over 0 .. 2^31-1
};

}  // namespace engine
