// Components: the behaviours carried by game objects.
//
// Lifecycle, in this order within a frame (kept by Scene::Frame):
//   1. a scene load requested in the previous frame: old objects destroyed, the builder runs;
//      OnCreate when a component is added (after the builder set its fields, for scene builds
//      and clones), OnEnable right after when its object is active
//   2. OnStart, once, for every enabled component that has not had it
//   3. pointer down/up on UI elements, then physics steps of 0.02 s on the scaled clock:
//      OnFixedUpdate, then OnTriggerEnter for pairs that began to overlap in the step
//   4. OnUpdate, routines resumed, delayed and repeating calls, OnLateUpdate
//   5. render (backend), then pending destructions (OnDisable, OnDestroy)
// A disabled component gets no per-frame calls; an inactive object gets no calls at all.
// A component added to an inactive object gets OnCreate when the object first becomes
// active in the hierarchy, and OnStart before its first OnUpdate after that.
//
// Deriving: `class Coin : public Behaviour<Coin>` gives the copy used by Instantiate; the
// copy constructor copies every field, and Refs into the copied hierarchy are remapped.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace swell {

class GameObject;
class Transform;
class Collider;
class Scene;

struct PointerEventData {
    float x = 0, y = 0;   // screen pixels, origin at the top left
    int pointerId = 0;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    bool attached() const { return gameObject_ != nullptr; }
    Transform& transform() const { return *transform_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return enableSent_; }
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Timed routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Delayed calls on the scaled clock; they end with this component.
    void CallLater(std::function<void()> fn, float delaySeconds);
    void CallRepeating(std::function<void()> fn, float delaySeconds, float periodSeconds);
    void CancelCalls();

    // Lifecycle calls.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // The base versions tell the scene this component has no such call, so the per-frame
    // walks skip it from then on (an override never reaches them).
    virtual void OnUpdate() { SkipCall(kCallUpdate); }
    virtual void OnLateUpdate() { SkipCall(kCallLateUpdate); }
    virtual void OnFixedUpdate() { SkipCall(kCallFixedUpdate); }
    // The same for trigger calls: the trigger world stops calling a component that has none.
    virtual void OnTriggerEnter(Collider& /*other*/) { noTriggerEnter_ = true; }
    virtual void OnTriggerExit(Collider& /*other*/) { noTriggerExit_ = true; }
    // False once the base version of that call has run (so the component has none).
    bool HasTriggerCall(bool enter) const { return !(enter ? noTriggerEnter_ : noTriggerExit_); }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // Called by an Animator's animation events, with the event's function name.
    virtual void OnAnimationEvent(std::string_view /*function*/) {}
    virtual void OnDestroy() {}

    virtual std::unique_ptr<Component> Clone() const = 0;

    static constexpr uint8_t kCallUpdate = 1, kCallLateUpdate = 2, kCallFixedUpdate = 4, kCallAll = 7;
    static constexpr uint8_t kRunnable = 8;   // started and enabled on an active object

private:
    friend class GameObject;
    friend class Scene;
    void SkipCall(uint8_t call);
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;   // the object's node, kept here so the hot accessor is one load
    bool enabled_ = true;
    bool created_ = false;    // OnCreate delivered
    bool enableSent_ = false; // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    bool destroyPending_ = false;
    bool noTriggerEnter_ = false;   // the base OnTriggerEnter ran: there is no override
    bool noTriggerExit_ = false;
    // A routine was started, or a call scheduled, with it as owner: until then stopping or
    // cancelling them (on every deactivation and destroy) has nothing to look for.
    bool hadRoutine_ = false;
    bool hadCall_ = false;
    size_t sceneSlot_ = 0;    // position in the scene's component list
};

template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace swell
