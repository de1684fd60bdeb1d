// The node of a game object: local position, rotation and scale relative to its parent,
// children in order. World values are computed from the parent chain on each read.
// Something that keeps a value derived from a node's world pose (trigger bounds of a collider
// at rest) registers a PoseWatch on the node instead of comparing the pose again and again:
// the first change to the local pose of the node or of any ancestor, or to the chain itself,
// calls it once and ends the watch. Writes to nodes with nothing watching at or below them
// cost one compare more than a plain store.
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
class Transform;

struct PoseWatch {
    void (*changed)(PoseWatch&) = nullptr;   // called once, after the watch has ended
    PoseWatch* next = nullptr;               // the next one on the same node
    Transform* node = nullptr;               // where it watches (nullptr: nowhere)
    PoseWatch() = default;
    PoseWatch(const PoseWatch&) = delete;
    PoseWatch& operator=(const PoseWatch&) = delete;
};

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
    // Under a watch, a write of the same bits changes nothing and tells no one. The watched
    // case is a call of its own, so the plain one stays a store.
    void SetLocalPosition(Vector3 p) {
        if (watched_) [[unlikely]]
            return SetWatchedPosition(p);
        localPosition_ = p;
    }
    void SetLocalRotation(Quaternion q) {
        ++shapeEdits_;
        if (watched_) [[unlikely]]
            return SetWatchedRotation(q);
        localRotation_ = q;
    }
    void SetLocalScale(Vector3 s) {
        ++shapeEdits_;
        if (watched_) [[unlikely]]
            return SetWatchedScale(s);
        localScale_ = s;
    }
    // Changes with every write of the local rotation or scale and every change of parent: a
    // value derived from those alone (a box's offsets from the node's position) stands while
    // this reads the same.
    uint32_t shapeEdits() const { return shapeEdits_; }

    // Starts `w` watching this node's world pose (`w` must not be watching already).
    void Watch(PoseWatch& w);
    // Ends `w`'s watch without a call; nothing if it watches nowhere.
    static void Unwatch(PoseWatch& w);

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

private:
    friend class GameObject;
    friend class Scene;
    // The pose and what a write checks fill the rest of the object's first cache line.
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    uint32_t watched_ = 0;   // watches on this node and its descendants
    uint32_t shapeEdits_ = 0;
    Transform* parent_ = nullptr;
    PoseWatch* watches_ = nullptr;   // this node's own
    GameObject* owner_;
    ObjectVector<Transform*> children_;

    void SetWatchedPosition(Vector3 p);
    void SetWatchedRotation(Quaternion q);
    void SetWatchedScale(Vector3 s);
    // Ends and calls every watch at or below this node.
    void PoseChanged();
    uint32_t EndWatchesBelow(PoseWatch*& ended);
};

}  // namespace swell
