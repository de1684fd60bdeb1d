// The shared random generator (xoshiro128**), seedable. Integer ranges exclude the upper
// bound, float ranges include both ends. One generator for the whole game so a seed
// replays a run exactly. Its state lives in the current EngineContext.
#pragma once
#include <cstdint>

#include "platform/core/EngineContext.h"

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
    static uint32_t* State() { return EngineContext::Current().random.s; }
};

}  // namespace swell
