// The shared random generator (xoshiro128**), seedable. Integer ranges exclude the upper
// bound, float ranges include both ends. One generator for the whole game so a seed
// replays a run exactly.
#pragma once
#include <cstdint>

namespace swell {

class Random {
public:
    static void Seed(uint64_t seed);
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float min, float max);
    static float Value() { return Range(0.0f, 1.0f); }
    static uint32_t NextU32();

private:
    static inline uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x1234567u};
};

}  // namespace swell
