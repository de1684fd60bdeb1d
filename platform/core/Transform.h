// The node of a game object: local position, rotation and scale relative to its parent,
// children in order. World values are computed from the parent chain on each read.
// Local values are plain fields that game code writes directly, so a change is found by
// comparison: WorldVersion(pass) tells a reader that caches something derived from the
// world pose (trigger bounds) whether it may have changed, checking each node of the chain
// once per pass.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace swell {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world position and rotation by default, like re-parenting in an editor.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const ObjectVector<Transform*>& children() const { return children_; }   // in the context's object memory
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }

    Transform* Find(std::string_view childName) const;   // direct children only
    bool IsChildOf(const Transform& other) const;         // true for itself too
    int GetSiblingIndex() const;

    Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    void SetPosition(Vector3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }
    Quaternion rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
    void SetRotation(Quaternion world) {
        SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world);
    }
    Vector3 lossyScale() const { return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_; }
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // The local rotation is the identity, bit for bit (a -0 in it does not count).
    bool Unrotated() const {
        static constexpr Quaternion kIdentity = Quaternion::Identity();
        uint64_t q[2], id[2];
        std::memcpy(q, &localRotation_, sizeof q);
        std::memcpy(id, &kIdentity, sizeof id);
        return ((q[0] ^ id[0]) | (q[1] ^ id[1])) == 0;
    }
    // Unrotated and at unit scale, bit for bit: a node that only moves what hangs under it.
    bool OnlyTranslates() const {
        static constexpr Vector3 kOne = Vector3::One();
        return Unrotated() && std::memcmp(&localScale_, &kOne, sizeof kOne) == 0;
    }
    Vector3 TransformPoint(Vector3 p) const {
        // Most nodes are not rotated: skipping the rotation changes at most the sign of a zero.
        const Vector3 scaled = Vector3::Scale(localScale_, p);
        Vector3 inParent = localPosition_ + (Unrotated() ? scaled : localRotation_ * scaled);
        return parent_ ? parent_->TransformPoint(inParent) : inParent;
    }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    // A number that changes whenever this node's world pose may have changed since the last
    // call. `pass` names one read-only sweep (no writes happen while it lasts): within it,
    // each node is compared only once. Passes are numbered from 1, never reused.
    uint32_t WorldVersion(uint64_t pass) const { return seenPass_ == pass ? version_ : Recheck(pass); }

private:
    friend class GameObject;
    friend class Scene;
    // Kept together and in this order: WorldVersion compares them as one block.
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    // What a WorldVersion check reads follows the local pose: with the node at the start of
    // its object, which starts on a cache line, a check reads two lines.
    Transform* parent_ = nullptr;
    // What WorldVersion last saw (a pass of 0: nothing yet).
    mutable uint64_t seenPass_ = 0;
    mutable uint32_t seenParentVersion_ = 0, version_ = 0;
    mutable const Transform* seenParent_ = nullptr;
    struct LocalPose { Vector3 position; Quaternion rotation; Vector3 scale; };   // the three fields above, in order
    mutable LocalPose seenLocal_;
    GameObject* owner_;
    ObjectVector<Transform*> children_;

    uint32_t Recheck(uint64_t pass) const {
        const uint32_t parentVersion = parent_ ? parent_->WorldVersion(pass) : 0;
        if (seenPass_ == 0 || parentVersion != seenParentVersion_ || parent_ != seenParent_ || !SameLocalPose()) {
            seenParentVersion_ = parentVersion;
            seenParent_ = parent_;
            std::memcpy(static_cast<void*>(&seenLocal_), &localPosition_, sizeof(LocalPose));
            ++version_;
        }
        seenPass_ = pass;
        return version_;
    }
    // Bytewise, as five words (a call to memcmp costs more than the compare): -0 and +0
    // count as a change, which only costs a recomputation.
    bool SameLocalPose() const {
        static_assert(sizeof(LocalPose) == sizeof(Vector3) * 2 + sizeof(Quaternion) && sizeof(LocalPose) == 40);
        const auto* a = reinterpret_cast<const unsigned char*>(&localPosition_);
        const auto* b = reinterpret_cast<const unsigned char*>(&seenLocal_);
        uint64_t x[5], y[5];
        std::memcpy(&x[0], a, 8), std::memcpy(&x[1], a + 8, 8), std::memcpy(&x[2], a + 16, 8);
        std::memcpy(&x[3], a + 24, 8), std::memcpy(&x[4], a + 32, 8);
        std::memcpy(&y[0], b, 8), std::memcpy(&y[1], b + 8, 8), std::memcpy(&y[2], b + 16, 8);
        std::memcpy(&y[3], b + 24, 8), std::memcpy(&y[4], b + 32, 8);
        const uint64_t diff = (x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]) | (x[4] ^ y[4]);
        return diff == 0;
    }
};

}  // namespace swell
