// Four floats the compiler keeps in one vector register where the target has them (SSE on
// desktops, NEON on phones); elsewhere it is plain code. Lane by lane the results are those of
// the same float operations one at a time. A point or an extent uses lanes 0-2 and keeps a
// zero in lane 3, so whole-vector tests need no mask.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/math/Vector3.h"

namespace swell {

typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

// Lane by lane: a copy through memory would be one wide load over narrow stores, which waits.
inline Float4 Load3(const Vector3& v) { return Float4{v.x, v.y, v.z, 0.0f}; }
// The same from a Vector3 followed by at least four more bytes of the same object (a field
// that is not its object's last): one wide load, lane 3 cleared.
inline Float4 Load3Within(const Vector3& v) {
    Int4 w;
    std::memcpy(&w, reinterpret_cast<const unsigned char*>(&v), sizeof w);
    return Float4(w & Int4{-1, -1, -1, 0});
}
inline Vector3 Store3(Float4 v) { return {v[0], v[1], v[2]}; }

inline Float4 Abs4(Float4 v) { return Float4(Int4(v) & Int4{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff}); }
// Where equal, the second (so a zero's sign may differ from std::min's): one instruction on
// the targets that have a vector minimum.
inline Float4 Min4(Float4 a, Float4 b) { return a < b ? a : b; }
inline Float4 Max4(Float4 a, Float4 b) { return a > b ? a : b; }

// Every lane of a comparison's result true.
inline bool AllTrue(Int4 m) {
#if defined(__SSE__)
    return __builtin_ia32_movmskps(Float4(m)) == 0xF;   // the four sign bits
#else
    uint64_t w[2];
    std::memcpy(w, &m, sizeof w);
    return (w[0] & w[1]) == ~uint64_t(0);
#endif
}
// 16 where every lane of a comparison's result is true, else less: results of several OR
// together into one test.
inline unsigned AllTrue16(Int4 m) {
#if defined(__SSE__)
    return unsigned(__builtin_ia32_movmskps(Float4(m))) + 1;
#else
    return AllTrue(m) ? 16u : 0u;
#endif
}
// The bits where two vectors differ, and whether there are none (a -0 against +0 differs).
inline Int4 BitDiff(Float4 a, Float4 b) { return Int4(a) ^ Int4(b); }
inline bool NoBits(Int4 d) {
#if defined(__SSE__)
    return __builtin_ia32_movmskps(Float4(d == Int4{})) == 0xF;
#else
    uint64_t w[2];
    std::memcpy(w, &d, sizeof w);
    return (w[0] | w[1]) == 0;
#endif
}

}  // namespace swell
