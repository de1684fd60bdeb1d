#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/TriggerWorld.h"

namespace swell {

Vector3 Collider::WorldCenter() const { return transform().TransformPoint(center); }

void Collider::OnEnable() {
    if (auto* w = TriggerWorld::Current()) w->Add(*this);
}
void Collider::OnDisable() {
    if (auto* w = TriggerWorld::Current()) w->Remove(*this);
}

Bounds BoxCollider::WorldBounds() const {
    // Bounds of the rotated, scaled box: centre ± |R·S| half extents.
    const Transform& t = transform();
    if (Float4 min, max; t.Unrotated() && TranslatedBoxBounds(t, center, size, min, max)) return {Store3(min), Store3(max)};
    Vector3 c = t.TransformPoint(center);
    // Ancestors that only translate (a pool's or a holder's node): the world scale is the
    // node's own exactly, and so is the world rotation but for the sign of a zero, which the
    // half extents below lose.
    bool plainChain = true;
    for (const Transform* p = t.parent(); p && plainChain; p = p->parent()) plainChain = p->OnlyTranslates();
    Vector3 s = plainChain ? t.localScale : t.lossyScale();
    Vector3 h{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    // No rotation anywhere up the chain: the box stays axis-aligned (the rotation below
    // would give exactly the half extents).
    bool unrotated = t.Unrotated();
    if (!plainChain)
        for (const Transform* p = t.parent(); p && unrotated; p = p->parent()) unrotated = p->Unrotated();
    if (unrotated) return {c - h, c + h};
    Quaternion q = plainChain ? t.localRotation : t.rotation();
    Vector3 ax = q * Vector3{h.x, 0, 0}, ay = q * Vector3{0, h.y, 0}, az = q * Vector3{0, 0, h.z};
    Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {c - e, c + e};
}

float SphereCollider::WorldRadius() const {
    Vector3 s = transform().lossyScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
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
