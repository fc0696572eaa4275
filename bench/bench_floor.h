// The memory floor frame costs are measured against: one frame's bytes copied at this
// machine's memcpy bandwidth, timed in the same run as the frames. The bandwidth is taken on
// buffers far larger than the caches, so it is the memory's, not the cache's.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline constexpr const char* kFloorName = "BM_MemoryFloor";

inline constexpr size_t kBandwidthBytes = size_t(256) << 20;

// Seconds one copy of kBandwidthBytes takes, scaled to frameBytes.
inline double copySeconds(const std::vector<uint8_t>& from, std::vector<uint8_t>& to,
                          size_t frameBytes) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), kBandwidthBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() * double(frameBytes) / double(kBandwidthBytes);
}

// Reports the time of one frame's bytes, at the bandwidth of a copy of kBandwidthBytes.
inline void memoryFloor(benchmark::State& state, size_t frameBytes) {
    std::vector<uint8_t> from(kBandwidthBytes, 1), to(kBandwidthBytes, 2);
    for (auto _ : state) state.SetIterationTime(copySeconds(from, to, frameBytes));
}

// The floor of a width x height frame outside Google Benchmark: the median of a few copies.
inline double floorSeconds(int width, int height) {
    std::vector<uint8_t> from(kBandwidthBytes, 1), to(kBandwidthBytes, 2);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) times.push_back(copySeconds(from, to, size_t(width) * height * 4));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The floor's time in a run's results, or 0 if it did not run.
inline double floorTime(const std::map<std::string, double>& times) {
    const auto it = times.find(std::string(kFloorName) + "/manual_time");
    return it == times.end() ? 0 : it->second;
}

inline void registerMemoryFloor(int width, int height) {
    benchmark::RegisterBenchmark(kFloorName, memoryFloor, size_t(width) * height * 4)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
