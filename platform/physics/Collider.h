// Trigger volumes: boxes and spheres on world-space bounds. A collider takes part in
// trigger detection while it is enabled and its object is active.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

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

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center), sphere_(o.sphere_) {}   // a copy has no cache
    bool isTrigger = true;
    Vector3 center;   // local offset of the volume

    // World-space axis-aligned bounds of the volume.
    virtual Bounds WorldBounds() const = 0;
    // The same as two vectors (lane 3 zero), recomputed only when the node chain or the volume
    // changed since the last call in an earlier pass (see Transform::WorldVersion). True when
    // they are known to be the last call's, bit for bit, without a compare: `min` and `max`
    // are then left alone (CachedBounds has them). False when they may differ.
    // `t` is its node, transform(), given by a caller that holds it.
    inline bool CachedWorldBounds(const Transform& t, uint64_t pass, Float4& min, Float4& max);
    void CachedBounds(Float4& min, Float4& max) const { min = Load3(cached_.min), max = Load3(cached_.max); }
    // Precise test against another collider whose bounds already overlap ours.
    bool Intersects(const Collider& other) const;
    // World-space sphere (centre, radius) when this is a sphere.
    bool IsSphere() const { return sphere_; }
    Vector3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    bool sphere_ = false;

private:
    friend class TriggerWorld;
    // The volume's size or radius, to tell when it changes (with `center`).
    inline Vector3 VolumeKey() const;
    const Bounds& Recompute(uint32_t version, Vector3 key);
    uint64_t settledPass_ = 0;   // the trigger pass in which it stood still
    uint32_t worldEntry_ = ~0u;  // its place in the trigger world's entries while it takes part
    Bounds cached_;
    Vector3 cachedCenter_, cachedKey_;
    uint32_t cachedVersion_ = 0;
    bool hasCache_ = false;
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
    SphereCollider() { sphere_ = true; }
    float WorldRadius() const;
};

// Bounds of a box on a root node that is not rotated: the common case, cheaper than any check.
inline void RootBoxBounds(const Transform& t, const Vector3& center, const Vector3& size, Float4& min, Float4& max) {
    // The rotation follows the position, more of the node the scale, more of the collider
    // its centre.
    const Float4 s = Load3Within(t.localScale);
    const Float4 c = Load3Within(t.localPosition) + Load3Within(center) * s;
    const Float4 e = Abs4(Load3(size) * s) * 0.5f;
    min = c - e;
    max = c + e;
}

inline Vector3 Collider::VolumeKey() const {
    return sphere_ ? Vector3{static_cast<const SphereCollider*>(this)->radius, 0, 0} : static_cast<const BoxCollider*>(this)->size;
}

// Bit for bit, as words: -0 against +0 counts as a change (a recomputation, same bounds).
inline bool SameBits(const Vector3& a, const Vector3& b) {
    uint64_t x, y;
    uint32_t xz, yz;
    std::memcpy(&x, &a, 8), std::memcpy(&y, &b, 8), std::memcpy(&xz, &a.z, 4), std::memcpy(&yz, &b.z, 4);
    return ((x ^ y) | (xz ^ yz)) == 0;
}

[[gnu::always_inline]] inline bool Collider::CachedWorldBounds(const Transform& t, uint64_t pass, Float4& min, Float4& max) {
    if (!sphere_ && !t.parent() && t.Unrotated()) {
        if (hasCache_) hasCache_ = false;   // not written when it stands: the step touches many colliders
        RootBoxBounds(t, center, static_cast<const BoxCollider&>(*this).size, min, max);
        return false;
    }
    const uint32_t version = t.WorldVersion(pass);
    const Vector3 key = VolumeKey();
    // The cache is what the last call gave (a call that does not use it drops it).
    if (hasCache_ && version == cachedVersion_ && SameBits(center, cachedCenter_) && SameBits(key, cachedKey_)) return true;
    const Bounds& b = Recompute(version, key);
    min = Load3(b.min);
    max = Load3(b.max);
    return false;
}

}  // namespace swell
