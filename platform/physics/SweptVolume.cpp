#include "platform/physics/SweptVolume.h"

#include <algorithm>
#include <cmath>

namespace swell {
namespace {

struct Shape {
    Vector3 min, max;
    Vector3 Center() const { return (min + max) * 0.5f; }
    float Radius() const { return (max.x - min.x) * 0.5f; }
};

float Axis(const Vector3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// A path with its moves worked out once: the searches below evaluate it at many moments.
// At(t) is from + (to - from)·t, the linear blend, with the differences taken once.
struct Moving {
    Vector3 min0, dmin, max0, dmax;
    bool sphere;
    explicit Moving(const VolumePath& p)
        : min0(p.from.min), dmin(p.to.min - p.from.min), max0(p.from.max), dmax(p.to.max - p.from.max), sphere(p.sphere) {}
    Shape At(float t) const { return {min0 + dmin * t, max0 + dmax * t}; }
};

// Distance from a point to a box (0 inside).
inline float PointBoxDistance(Vector3 c, const Shape& box) {
    auto gap = [](float v, float lo, float hi) { return v < lo ? lo - v : v > hi ? v - hi : 0.0f; };
    const float dx = gap(c.x, box.min.x, box.max.x), dy = gap(c.y, box.min.y, box.max.y), dz = gap(c.z, box.min.z, box.max.z);
    float d2 = 0;
    d2 += dx * dx;
    d2 += dy * dy;
    d2 += dz * dz;
    return std::sqrt(d2);
}

// Signed separation at t: positive apart, zero or less overlapping. Convex in t.
inline float Separation(const Moving& a, const Moving& b, float t) {
    const Shape sa = a.At(t), sb = b.At(t);
    if (a.sphere && b.sphere) return (sa.Center() - sb.Center()).Length() - sa.Radius() - sb.Radius();
    if (a.sphere) return PointBoxDistance(sa.Center(), sb) - sa.Radius();
    if (b.sphere) return PointBoxDistance(sb.Center(), sa) - sb.Radius();
    float gap = -1e30f;   // boxes: the largest gap along an axis
    for (int k = 0; k < 3; ++k)
        gap = std::max({gap, Axis(sa.min, k) - Axis(sb.max, k), Axis(sb.min, k) - Axis(sa.max, k)});
    return gap;
}

// Narrows [lo, hi] to where p + q·t <= 0.
bool Keep(float p, float q, float& lo, float& hi) {
    if (q == 0) return p <= 0;
    const float t = -p / q;
    if (q > 0) hi = std::min(hi, t);
    else lo = std::max(lo, t);
    return lo <= hi;
}

// The interval where the two bounds overlap: exact, as every side moves linearly.
bool BoundsMeet(const VolumePath& a, const VolumePath& b, float& lo, float& hi) {
    lo = 0;
    hi = 1;
    for (int k = 0; k < 3; ++k) {
        const float a0min = Axis(a.from.min, k), a1min = Axis(a.to.min, k);
        const float a0max = Axis(a.from.max, k), a1max = Axis(a.to.max, k);
        const float b0min = Axis(b.from.min, k), b1min = Axis(b.to.min, k);
        const float b0max = Axis(b.from.max, k), b1max = Axis(b.to.max, k);
        if (!Keep(a0min - b0max, (a1min - a0min) - (b1max - b0max), lo, hi)) return false;
        if (!Keep(b0min - a0max, (b1min - b0min) - (a1max - a0max), lo, hi)) return false;
    }
    return true;
}

}  // namespace

bool VolumesOverlap(const Bounds& a, bool aSphere, const Bounds& b, bool bSphere) {
    if (!a.Overlaps(b)) return false;
    if (!aSphere && !bSphere) return true;
    auto radius = [](const Bounds& x) { return (x.max.x - x.min.x) * 0.5f; };
    if (aSphere && bSphere) {
        const float r = radius(a) + radius(b);
        return (a.Center() - b.Center()).SqrLength() <= r * r;
    }
    const Bounds& sphere = aSphere ? a : b;
    const Bounds& box = aSphere ? b : a;
    const Vector3 c = sphere.Center();
    const Vector3 p{std::clamp(c.x, box.min.x, box.max.x), std::clamp(c.y, box.min.y, box.max.y),
                    std::clamp(c.z, box.min.z, box.max.z)};
    const float r = radius(sphere);
    return (p - c).SqrLength() <= r * r;
}

bool VolumesMeet(const VolumePath& a, const VolumePath& b, float& enterT, float& exitT) {
    float lo, hi;
    if (!BoundsMeet(a, b, lo, hi)) return false;
    if (!a.sphere && !b.sphere) {
        enterT = lo;
        exitT = hi;
        return true;
    }
    // A sphere fills less than its bounds: find the closest approach inside the bounds'
    // interval, then the edges of the overlap on either side of it.
    const Moving ma(a), mb(b);
    constexpr int kIterations = 40;
    float l = lo, h = hi;
    for (int i = 0; i < kIterations && h - l > 1e-7f; ++i) {
        const float m1 = l + (h - l) / 3, m2 = h - (h - l) / 3;
        if (Separation(ma, mb, m1) <= Separation(ma, mb, m2)) h = m2;
        else l = m1;
    }
    const float closest = (l + h) * 0.5f;
    if (Separation(ma, mb, closest) > 0) return false;
    auto edge = [&](float outside, float inside) {   // separation > 0 at `outside`, <= 0 at `inside`
        for (int i = 0; i < kIterations && std::fabs(inside - outside) > 1e-7f; ++i) {
            const float m = (outside + inside) * 0.5f;
            (Separation(ma, mb, m) <= 0 ? inside : outside) = m;
        }
        return inside;
    };
    enterT = Separation(ma, mb, lo) <= 0 ? lo : edge(lo, closest);
    exitT = Separation(ma, mb, hi) <= 0 ? hi : edge(hi, closest);
    return true;
}

}  // namespace swell
