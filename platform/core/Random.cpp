/*
 * Keeps a four-word generator state in the engine context: Seed fills it from one 64-bit number,
 * NextU32 steps it, and the Range overloads scale a draw to their bounds.
 */
#include "platform/core/Random.h"

namespace swell {
namespace {
inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    uint32_t* s_ = State();
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = uint32_t(a); s_[1] = uint32_t(a >> 32); s_[2] = uint32_t(b); s_[3] = uint32_t(b >> 32);
    // An all-zero state would stay zero forever, as a step is made of shifts, rotations and xors.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
    uint32_t* s_ = State();
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0]; s_[3] ^= s_[1]; s_[1] ^= s_[2]; s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Worked in 64 bits, so even INT_MIN to INT_MAX doesn't overflow. Below, a span of 10 and a
    // draw of 2^31 give an offset of 5.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

float Random::Range(float min, float max) {
    // 24 random bits over [0, 2^24 - 1] so 1.0 is reachable: both ends are included.
    float u = float(NextU32() >> 8) / float((1u << 24) - 1);
    return min + (max - min) * u;
}

}  // namespace swell
