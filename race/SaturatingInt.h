// Arithmetic on stored integers. A stored value is whatever the save file held, so sums and
// products stop at the ends of the int range instead of wrapping round (a purse of
// 2147483600 plus a level's coins stays the largest purse, it does not turn negative).
#pragma once
#include <cstdint>
#include <limits>

namespace swell {

inline int ClampToInt(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(v < lo ? lo : v > hi ? hi : v);
}
inline int SaturatingAdd(int a, int b) { return ClampToInt(int64_t(a) + int64_t(b)); }
inline int SaturatingMul(int a, int b) { return ClampToInt(int64_t(a) * int64_t(b)); }
// A count that cannot be negative (a purse, an upgrade level, a wear-off counter) read back.
inline int NonNegative(int v) { return v < 0 ? 0 : v; }

}  // namespace swell
