#include "platform/physics/SweptVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace swell {
namespace {

float Axis(const Vector3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// A value moving linearly over the step: v0 + dv·t.
struct Line {
    double v0, dv;
    double At(double t) const { return v0 + dv * t; }
};

// A sphere's path: its centre and radius (from its bounds) move linearly.
struct Ball {
    Line c[3], r;
    explicit Ball(const VolumePath& p) {
        for (int k = 0; k < 3; ++k) {
            const double c0 = (double(Axis(p.from.min, k)) + Axis(p.from.max, k)) * 0.5;
            const double c1 = (double(Axis(p.to.min, k)) + Axis(p.to.max, k)) * 0.5;
            c[k] = {c0, c1 - c0};
        }
        const double r0 = (double(p.from.max.x) - p.from.min.x) * 0.5, r1 = (double(p.to.max.x) - p.to.min.x) * 0.5;
        r = {r0, r1 - r0};
    }
};

// a·t² + b·t + c, summed from squares of lines.
struct Quadratic {
    double a = 0, b = 0, c = 0;
    void AddSquare(Line l, double sign = 1) {
        a += sign * l.dv * l.dv;
        b += sign * 2 * l.v0 * l.dv;
        c += sign * l.v0 * l.v0;
    }
    double At(double t) const { return (a * t + b) * t + c; }
};

// Widens [first, last] by the part of [s, e] where q <= 0 (the hull of that part).
void AddBelow(const Quadratic& q, double s, double e, double& first, double& last) {
    double cuts[4] = {s, 0, 0, e};
    int n = 1;
    if (q.a != 0) {
        const double disc = q.b * q.b - 4 * q.a * q.c;
        if (disc >= 0) {
            const double root = std::sqrt(disc);
            // The stable pair of roots: no difference of two near-equal numbers.
            const double m = -0.5 * (q.b + (q.b < 0 ? -root : root));
            double r1 = m / q.a, r2 = m != 0 ? q.c / m : r1;
            if (r1 > r2) std::swap(r1, r2);
            if (r1 > s && r1 < e) cuts[n++] = r1;
            if (r2 > s && r2 < e && r2 != r1) cuts[n++] = r2;
        }
    } else if (q.b != 0) {
        const double r = -q.c / q.b;
        if (r > s && r < e) cuts[n++] = r;
    }
    cuts[n++] = e;
    auto take = [&](double t) { first = std::min(first, t), last = std::max(last, t); };
    // A root is in (the volumes touch there); between the cuts the sign holds, so each piece
    // is in or out as its middle is.
    for (int i = 0; i < n; ++i) {
        if ((i > 0 && i + 1 < n) || q.At(cuts[i]) <= 0) take(cuts[i]);
        if (i + 1 < n && q.At((cuts[i] + cuts[i + 1]) * 0.5) <= 0) take(cuts[i]), take(cuts[i + 1]);
    }
}

BoxPath BoundsOf(const VolumePath& p) {
    return {Load3(p.from.min), Load3(p.from.max), Load3(p.to.min), Load3(p.to.max)};
}

// Per axis, where p + q·t <= 0: below t = -p/q where q > 0, above it where q < 0, everywhere
// or nowhere where q is 0 (as in lane 3, 0 + 0·t). Lane by lane, without a branch: the signs
// of q are as often one as the other.
void Narrow(Float4 p, Float4 q, Float4& lo, Float4& hi, Int4& never) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const Float4 t = -p / q;
    hi = Min4(hi, q > 0 ? t : Float4{kInf, kInf, kInf, kInf});
    lo = Max4(lo, q < 0 ? t : Float4{-kInf, -kInf, -kInf, -kInf});
    never |= (q == 0) & (p > 0);
}

}  // namespace

// Each side of the bounds moves linearly, so the interval where they overlap is exact.
bool BoxesMeet(const BoxPath& a, const BoxPath& b, float& enterT, float& exitT) {
    Float4 lo{0, 0, 0, 0}, hi{1, 1, 1, 1};
    Int4 never{};
    Narrow(a.fromMin - b.fromMax, (a.toMin - a.fromMin) - (b.toMax - b.fromMax), lo, hi, never);
    Narrow(b.fromMin - a.fromMax, (b.toMin - b.fromMin) - (a.toMax - a.fromMax), lo, hi, never);
    const float first = std::max(std::max(lo[0], lo[1]), lo[2]), last = std::min(std::min(hi[0], hi[1]), hi[2]);
    if (!NoBits(never) || first > last) return false;
    enterT = first;
    exitT = last;
    return true;
}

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
    if (!BoxesMeet(BoundsOf(a), BoundsOf(b), lo, hi)) return false;
    if (!a.sphere && !b.sphere) {
        enterT = lo;
        exitT = hi;
        return true;
    }
    // A sphere fills less than its bounds. Along the step the square of the distance from a
    // sphere's centre to the other volume, less the square of the radius (or the radii), is
    // quadratic in t between the moments where the centre crosses a face plane of the box:
    // within the bounds' interval, the volumes overlap where it is not positive.
    double first = 2, last = -1;
    if (a.sphere && b.sphere) {
        const Ball ba(a), bb(b);
        Quadratic q;
        for (int k = 0; k < 3; ++k) q.AddSquare({ba.c[k].v0 - bb.c[k].v0, ba.c[k].dv - bb.c[k].dv});
        q.AddSquare({ba.r.v0 + bb.r.v0, ba.r.dv + bb.r.dv}, -1);
        AddBelow(q, lo, hi, first, last);
    } else {
        const VolumePath& boxPath = a.sphere ? b : a;
        const Ball ball(a.sphere ? a : b);
        // Per axis, the centre against the box's low and high face: the gap is low - centre
        // below it, centre - high above it, and none between.
        Line below[3], above[3];
        double cuts[8] = {lo};
        int n = 1;
        for (int k = 0; k < 3; ++k) {
            const double l0 = Axis(boxPath.from.min, k), l1 = Axis(boxPath.to.min, k);
            const double h0 = Axis(boxPath.from.max, k), h1 = Axis(boxPath.to.max, k);
            below[k] = {l0 - ball.c[k].v0, (l1 - l0) - ball.c[k].dv};
            above[k] = {ball.c[k].v0 - h0, ball.c[k].dv - (h1 - h0)};
            for (const Line& g : {below[k], above[k]}) {
                if (g.dv == 0) continue;
                const double t = -g.v0 / g.dv;
                if (t > lo && t < hi) cuts[n++] = t;
            }
        }
        cuts[n++] = hi;
        for (int i = 2; i + 1 < n; ++i)   // the few crossings in order (between lo and hi)
            for (int j = i; j > 1 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
        for (int i = 0; i + 1 < n; ++i) {
            const double s = cuts[i], e = cuts[i + 1], mid = (s + e) * 0.5;
            Quadratic q;
            for (int k = 0; k < 3; ++k) {
                if (below[k].At(mid) > 0) q.AddSquare(below[k]);
                else if (above[k].At(mid) > 0) q.AddSquare(above[k]);
            }
            q.AddSquare(ball.r, -1);
            AddBelow(q, s, e, first, last);
        }
    }
    if (first > last) return false;
    enterT = float(first);
    exitT = float(last);
    return true;
}

}  // namespace swell
