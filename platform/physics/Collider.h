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
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center), sphere_(o.sphere_) {}   // a copy has no cache
    bool isTrigger = true;
    Vector3 center;   // local offset of the volume

    // World-space axis-aligned bounds of the volume.
    virtual Bounds WorldBounds() const = 0;
    // The same, recomputed only when the node chain or the volume changed since the last call
    // in an earlier pass (see Transform::WorldVersion).
    const Bounds& CachedWorldBounds(uint64_t pass);
    // Precise test against another collider whose bounds already overlap ours.
    bool Intersects(const Collider& other) const;
    // World-space sphere (centre, radius) when this is a sphere.
    bool IsSphere() const { return sphere_; }
    Vector3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    bool sphere_ = false;
    // The volume's own numbers (centre, size or radius), to tell when they change.
    virtual void VolumeKey(Vector3& a, Vector3& b) const = 0;

private:
    friend class TriggerWorld;
    uint64_t settledPass_ = 0;   // the trigger pass in which it stood still
    Bounds cached_;
    Vector3 cachedCenter_, cachedKey_;
    uint32_t cachedVersion_ = 0;
    bool hasCache_ = false;
};

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
public:
    Vector3 size = Vector3::One();   // local size of the box
    Bounds WorldBounds() const override;

protected:
    void VolumeKey(Vector3& a, Vector3& b) const override { a = center; b = size; }
};

class SphereCollider final : public Behaviour<SphereCollider, Collider> {
public:
    float radius = 0.5f;   // local radius, scaled by the largest axis of the node's scale
    Bounds WorldBounds() const override;
    SphereCollider() { sphere_ = true; }
    float WorldRadius() const;

protected:
    void VolumeKey(Vector3& a, Vector3& b) const override { a = center; b = {radius, 0, 0}; }
};

}  // namespace swell
