// Where two trigger volumes meet while both move in a straight line over one physics step.
// A volume is its world bounds; a sphere sits at its bounds' centre with half their width as
// radius. Along the step (t from 0 to 1) each volume's bounds move linearly from `from` to `to`.
#pragma once
#include "platform/physics/Collider.h"

namespace swell {

struct VolumePath {
    Bounds from, to;
    bool sphere = false;
};

// The bounds' part of a path, four floats to a corner (lane 3 zero).
struct BoxPath {
    Float4 fromMin, fromMax, toMin, toMax;
};

// The precise overlap test of two volumes standing still (touching counts).
bool VolumesOverlap(const Bounds& a, bool aSphere, const Bounds& b, bool bSphere);

// Whether the two volumes overlap anywhere along the step; if so, the first and last moments
// of overlap (0..1). The moments where they touch are one interval: the distance between two
// convex volumes moving linearly is convex in t.
bool VolumesMeet(const VolumePath& a, const VolumePath& b, float& enterT, float& exitT);

// The same for two boxes, and for any two volumes the interval where their bounds overlap.
bool BoxesMeet(const BoxPath& a, const BoxPath& b, float& enterT, float& exitT);

}  // namespace swell
