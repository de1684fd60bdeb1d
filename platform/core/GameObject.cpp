/*
 * Keeps each object's active state in step with its ancestors and links components to the scene
 * that runs them. SetActive and OnParentChanged both feed RefreshActive, which tells the scene and
 * then goes down the children. Component's routines, delayed calls and tag test go through
 * gameObject_, so they need Attach to have run first.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace swell {

GameObject::GameObject(Scene& scene, std::string_view objectName, bool isTemplate)
    : name(objectName), scene_(&scene), template_(isTemplate) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The reference outlives the move below: only the owning pointer changes hands, not the
    // component.
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.transform_ = &transform;
    components_.push_back(std::move(c));
    scene_->OnComponentAttached(ref);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform.parent();
    // A root counts as having an active parent. Under an inactive parent, SetActive(true) changes
    // only activeSelf_, because RefreshActive still computes false.
    RefreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
    Transform* p = transform.parent();
    RefreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this flag and their own, so when it stays the same the whole subtree can
    // be skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_->DeliverActivation(*this);
    // Children may be re-parented by a call above; walk a snapshot.
    for (size_t i = 0; i < transform.children_.size(); ++i)
        transform.children_[i]->owner_->RefreshActive(activeInHierarchy_);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before Attach only the flag is stored, as there is no scene to tell yet.
    if (gameObject_) gameObject_->scene_->DeliverEnableState(*this);
}

void Component::SkipCall(uint8_t call) { gameObject_->scene_->ClearCall(sceneSlot_, call); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) { return gameObject_->scene_->StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { gameObject_->scene_->StopRoutine(handle); }
void Component::StopAllRoutines() { gameObject_->scene_->StopRoutinesOf(*this); }
void Component::CallLater(std::function<void()> fn, float delaySeconds) {
    gameObject_->scene_->CallLater(*this, std::move(fn), delaySeconds, 0, false);
}
void Component::CallRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds) {
    gameObject_->scene_->CallLater(*this, std::move(fn), delaySeconds, periodSeconds, true);
}
void Component::CancelCalls() { gameObject_->scene_->CancelCallsOf(*this); }

}  // namespace swell
