/*
 * Re-parents nodes, maps world points into local space and ends pose watches. A node's watched_
 * counts the watches on itself and its descendants, so Watch and Unwatch adjust the whole parent
 * chain. A pose change under a nonzero count goes through PoseChanged, which unlinks the watches
 * at and below the node, corrects the counts above it and then calls them.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

namespace swell {

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Checked before anything changes: a cycle would make walks up the chain, such as root(),
    // endless.
    for (Transform* p = newParent; p; p = p->parent_)
        if (!SWELL_ASSERT(p != this, "SetParent: a node cannot be its own ancestor; the parent stays")) return;
    if (watched_) PoseChanged();   // the chain changes: every watch below ends first
    // Read while the old parent is still linked, as world values are computed from the chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    ++shapeEdits_;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 gives local 3; under 0 the world value itself
        // becomes the local one.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    owner_->OnParentChanged();
}

void Transform::SetWatchedPosition(Vector3 p) {
    // Bits are compared, so 0 to -0 counts as a change. Callbacks run before the store and still
    // read the old position.
    if (std::memcmp(&p, &localPosition_, sizeof p) != 0) PoseChanged();
    localPosition_ = p;
}

void Transform::SetWatchedRotation(Quaternion q) {
    if (std::memcmp(&q, &localRotation_, sizeof q) != 0) PoseChanged();
    localRotation_ = q;
}

void Transform::SetWatchedScale(Vector3 s) {
    if (std::memcmp(&s, &localScale_, sizeof s) != 0) PoseChanged();
    localScale_ = s;
}

void Transform::Watch(PoseWatch& w) {
    w.node = this;
    w.next = watches_;
    watches_ = &w;
    for (Transform* t = this; t; t = t->parent_) ++t->watched_;
}

void Transform::Unwatch(PoseWatch& w) {
    Transform* const n = w.node;
    if (!n) return;
    for (PoseWatch** link = &n->watches_; *link; link = &(*link)->next)
        if (*link == &w) {
            *link = w.next;
            break;
        }
    w.next = nullptr;
    w.node = nullptr;
    for (Transform* t = n; t; t = t->parent_) --t->watched_;
}

// Moves this subtree's watches onto `ended` and returns their number, skipping branches whose
// count is zero. Two watches here and one on a child return 3.
uint32_t Transform::EndWatchesBelow(PoseWatch*& ended) {
    uint32_t n = 0;
    while (PoseWatch* w = watches_) {
        watches_ = w->next;
        w->node = nullptr;
        w->next = ended;
        ended = w;
        ++n;
    }
    for (Transform* c : children_)
        if (c->watched_) n += c->EndWatchesBelow(ended);
    watched_ -= n;
    return n;
}

void Transform::PoseChanged() {
    PoseWatch* ended = nullptr;
    const uint32_t n = EndWatchesBelow(ended);
    for (Transform* t = parent_; t; t = t->parent_) t->watched_ -= n;
    // Called once every count is right again: a call may start a new watch.
    while (PoseWatch* w = ended) {
        // The link is read before the call, since the callback may register the same watch again.
        ended = w->next;
        w->next = nullptr;
        w->changed(*w);
    }
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->owner_->name == childName) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Undoes TransformPoint from the root down: position, then rotation, then scale. Unrotated at
// position 1 with scale 2, a parent-space 7 gives 3; an axis of zero scale gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse() * (p - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

}  // namespace swell
