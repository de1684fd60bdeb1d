// Trigger volumes: boxes and spheres on world-space bounds. A collider takes part in
// trigger detection while it is enabled and its object is active.
#pragma once
#include <cmath>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Float4.h"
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

class TriggerWorld;

// At rest in a trigger world, a collider watches its node (the PoseWatch base), and the
// world skips it until the watch ends.
class Collider : public Component, private PoseWatch {
public:
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_), center_(o.center_), sphere_(o.sphere_) {}   // a copy is in no trigger world
    ~Collider() override { Transform::Unwatch(*this); }
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) {
        isTrigger_ = trigger;
        Disturb();
    }
    const Vector3& center() const { return center_; }   // local offset of the volume
    void SetCenter(const Vector3& c) {
        center_ = c;
        Disturb();
    }

    // World-space axis-aligned bounds of the volume.
    virtual Bounds WorldBounds() const = 0;
    // Precise test against another collider whose bounds already overlap ours.
    bool Intersects(const Collider& other) const;
    // World-space sphere (centre, radius) when this is a sphere.
    bool IsSphere() const { return sphere_; }
    Vector3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    bool isTrigger_ = true;
    Vector3 center_;
    bool sphere_ = false;
    // A change to the volume wakes it, if it is at rest in a trigger world, and makes the
    // world read it again.
    void Disturb();

private:
    friend class TriggerWorld;
    // What the trigger step reads of a collider is here and in the size or radius that
    // follows: together they are one cache line, or two.
    uint32_t worldEntry_ = ~0u;  // its place in the trigger world's entries while it takes part
    TriggerWorld* world_ = nullptr;   // the last one it joined: where its watch wakes it
};

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
public:
    const Vector3& size() const { return size_; }   // local size of the box
    void SetSize(const Vector3& s) {
        size_ = s;
        Disturb();
    }
    Bounds WorldBounds() const override;

private:
    Vector3 size_ = Vector3::One();
};

class SphereCollider final : public Behaviour<SphereCollider, Collider> {
public:
    float radius() const { return radius_; }   // local radius, scaled by the largest axis of the node's scale
    void SetRadius(float r) {
        radius_ = r;
        Disturb();
    }
    Bounds WorldBounds() const override;
    SphereCollider() { sphere_ = true; }
    float WorldRadius() const;

private:
    float radius_ = 0.5f;
};

// A box's centre and half extents on a node of scale `s`, as the bounds below use them.
inline void BoxOffsets(Float4 s, const Vector3& center, const Vector3& size, Float4& centre, Float4& half) {
    centre = Load3Within(center) * s;
    half = Abs4(Load3(size) * s) * 0.5f;
}

// Bounds of a box on an unrotated node whose ancestors only translate (a root among them):
// the common cases, cheaper than any check. The centre is the positions up the chain added in
// TransformPoint's order (a unit scale and a skipped rotation change no bit), so the bounds
// are bit for bit the general path's. False, with `min` and `max` untouched, where an
// ancestor does more.
inline bool TranslatedBoxBounds(const Transform& t, const Vector3& center, const Vector3& size, Float4& min, Float4& max) {
    // The rotation follows the position, more of the node the scale, more of the collider
    // its centre.
    Float4 offset, e;
    BoxOffsets(Load3Within(t.localScale()), center, size, offset, e);
    Float4 c = Load3Within(t.localPosition()) + offset;
    const Transform* p = t.parent();
    for (; p && p->OnlyTranslates(); p = p->parent()) c = Load3Within(p->localPosition()) + c;
    if (p) return false;
    min = c - e;
    max = c + e;
    return true;
}

}  // namespace swell
