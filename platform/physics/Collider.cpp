#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/TriggerWorld.h"

namespace swell {

Vector3 Collider::WorldCenter() const { return transform().TransformPoint(center_); }

void Collider::Disturb() {
    if (PoseWatch::node) Transform::Unwatch(*this), changed(*this);
    if (worldEntry_ != ~0u) TriggerWorld::VolumeChanged(*this);
}

void Collider::OnEnable() {
    if (auto* w = TriggerWorld::Current()) w->Add(*this);
}
void Collider::OnDisable() {
    if (auto* w = TriggerWorld::Current()) w->Remove(*this);
}

namespace {
// Per axis, |q·(h.x,0,0)| + |q·(0,h.y,0)| + |q·(0,0,h.z)|: the half extents of a box turned by
// q. Each turn is Quaternion's v + 2w(q×v) + q×(2 q×v) in its own order of operations, less
// the products with v's zero components: those only change the sign of a zero, which the
// absolute values drop, so the result is the full formula's to the bit.
Vector3 TurnedHalfExtents(const Quaternion& q, const Vector3& h) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // q·(h.x, 0, 0)
    const float t1y = (z * h.x) * 2.0f, t1z = -(y * h.x) * 2.0f;
    const Vector3 ax{h.x + (y * t1z - z * t1y), t1y * w - x * t1z, t1z * w + x * t1y};
    // q·(0, h.y, 0)
    const float t2x = -(z * h.y) * 2.0f, t2z = (x * h.y) * 2.0f;
    const Vector3 ay{t2x * w + y * t2z, h.y + (z * t2x - x * t2z), t2z * w - y * t2x};
    // q·(0, 0, h.z)
    const float t3x = (y * h.z) * 2.0f, t3y = -(x * h.z) * 2.0f;
    const Vector3 az{t3x * w - z * t3y, t3y * w + z * t3x, h.z + (x * t3y - y * t3x)};
    return {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
            std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
}
}  // namespace

Bounds BoxCollider::WorldBounds() const {
    // Bounds of the rotated, scaled box: centre ± |R·S| half extents.
    const Transform& t = transform();
    if (Float4 min, max; t.Unrotated() && TranslatedBoxBounds(t, center_, size_, min, max)) return {Store3(min), Store3(max)};
    // Ancestors that only translate (a pool's or a holder's node): the world scale is the
    // node's own exactly, and so is the world rotation but for the sign of a zero, which the
    // half extents below lose. The centre is then the node's own point (the node is rotated,
    // or the first return was taken) plus the positions up the chain, in TransformPoint's order.
    // One walk up the chain both tells a plain one and adds its positions.
    Vector3 c = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), center_);   // rotated: see above
    const Transform* p = t.parent();
    for (; p && p->OnlyTranslates(); p = p->parent()) c = p->localPosition() + c;
    const bool plainChain = !p;
    if (!plainChain) c = t.TransformPoint(center_);
    Vector3 s = plainChain ? t.localScale() : t.lossyScale();
    Vector3 h{std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f};
    // No rotation anywhere up the chain: the box stays axis-aligned (the rotation below
    // would give exactly the half extents).
    bool unrotated = t.Unrotated();
    if (!plainChain)
        for (const Transform* q = t.parent(); q && unrotated; q = q->parent()) unrotated = q->Unrotated();
    if (unrotated) return {c - h, c + h};
    const Vector3 e = TurnedHalfExtents(plainChain ? t.localRotation() : t.rotation(), h);
    return {c - e, c + e};
}

float SphereCollider::WorldRadius() const {
    Vector3 s = transform().lossyScale();
    return radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::WorldBounds() const {
    Vector3 c = WorldCenter();
    float r = WorldRadius();
    return {c - Vector3{r, r, r}, c + Vector3{r, r, r}};
}

bool Collider::Intersects(const Collider& other) const {
    if (IsSphere() && other.IsSphere()) {
        auto& a = static_cast<const SphereCollider&>(*this);
        auto& b = static_cast<const SphereCollider&>(other);
        float r = a.WorldRadius() + b.WorldRadius();
        return (a.WorldCenter() - b.WorldCenter()).SqrLength() <= r * r;
    }
    if (IsSphere() != other.IsSphere()) {
        auto& s = static_cast<const SphereCollider&>(IsSphere() ? *this : other);
        const Collider& box = IsSphere() ? other : *this;
        Bounds b = box.WorldBounds();
        Vector3 c = s.WorldCenter();
        Vector3 p{std::clamp(c.x, b.min.x, b.max.x), std::clamp(c.y, b.min.y, b.max.y), std::clamp(c.z, b.min.z, b.max.z)};
        float r = s.WorldRadius();
        return (p - c).SqrLength() <= r * r;
    }
    return WorldBounds().Overlaps(other.WorldBounds());
}

}  // namespace swell
