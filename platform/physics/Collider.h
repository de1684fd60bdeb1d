// Trigger volumes: boxes and spheres on world-space bounds. A collider takes part in
// trigger detection while it is enabled and its object is active.
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace swell {

struct Bounds {
    Vector3 min, max;
    bool Overlaps(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Vector3 Center() const { return (min + max) * 0.5f; }
};

class Collider : public Component {
public:
    bool isTrigger = true;
    Vector3 center;   // local offset of the volume

    // World-space axis-aligned bounds of the volume.
    virtual Bounds WorldBounds() const = 0;
    // Precise test against another collider whose bounds already overlap ours.
    bool Intersects(const Collider& other) const;
    // World-space sphere (centre, radius) when this is a sphere.
    virtual bool IsSphere() const { return false; }
    Vector3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
public:
    Vector3 size = Vector3::One();   // local size of the box
    Bounds WorldBounds() const override;
};

class SphereCollider final : public Behaviour<SphereCollider, Collider> {
public:
    float radius = 0.5f;   // local radius, scaled by the largest axis of the node's scale
    Bounds WorldBounds() const override;
    bool IsSphere() const override { return true; }
    float WorldRadius() const;
};

}  // namespace swell
