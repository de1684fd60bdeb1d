// Animator: integer parameters, triggers and animation events, driving an optional
// controller (a small state machine of keyframed clips). Without a controller it keeps
// parameters only.
//
// Controller model: declared parameters, states each with one clip, and transitions from a
// state (or from any state) taken when all their conditions hold: a trigger is set, or an
// integer parameter equals a value. Taking a transition uses up its triggers; a trigger no
// transition takes stays set. A clip has a duration, keyframed local position/rotation tracks
// on named child nodes ("" is the animator's own node) and events at times; when a
// non-looping clip ends it goes to its exit state.
//
// Each frame (OnUpdate): the first transition that holds is taken; the state's time advances
// by the frame time times `speed`; its tracks are sampled at the new time; then the events
// whose time was passed in this step call OnAnimationEvent(function) on every component of
// the animator's object, so a handler sees the pose of that moment; then a clip that has
// ended loops or moves to its exit state (which is sampled at its start).
//
// Tracks: a track writes the node's local position and/or rotation (`position`,
// `rotation`). An additive track's keys are offsets from the node's pose when the animator
// first bound the track (its rest pose), so clips need not repeat how the model is built.
// Nodes are looked up once, when the animator is created; after that a frame allocates
// nothing (declared parameters are in place from the start too).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace swell {

class Transform;

struct Keyframe {
    float time = 0;
    Vector3 position;
    Vector3 eulerDegrees;
};

struct ClipTrack {
    std::string node;        // child path from the animator's object, "a/b"; "" is the object itself
    bool position = true;    // writes the local position
    bool rotation = true;    // writes the local rotation
    bool additive = false;   // keys are offsets from the node's rest pose
    std::vector<Keyframe> keys;
};

struct AnimationEventDef {
    float time = 0;
    std::string function;
};

struct AnimationClip {
    std::string name;
    float duration = 1;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<AnimationEventDef> events;
};

struct AnimatorCondition {
    std::string parameter;       // trigger or integer parameter name
    bool isTrigger = true;
    int equals = 0;              // for integer parameters
};

struct AnimatorTransition {
    std::string from;            // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;   // all must hold
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::string exitTo;          // state entered when a non-looping clip ends; empty: stay
};

struct AnimatorParameter {
    std::string name;
    bool isTrigger = false;      // else an integer
    int defaultValue = 0;        // integers only
};

struct AnimatorController {
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    const AnimatorState* Find(std::string_view name) const {
        for (auto& s : states) if (s.name == name) return &s;
        return nullptr;
    }
};

class Animator final : public Behaviour<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    const std::string& CurrentState() const { return state_; }
    float StateTime() const { return stateTime_; }
    void Play(std::string_view stateName);

    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Binding {
        Ref<Transform> node;
        Vector3 restPosition;
        Quaternion restRotation;
        // The keys sampled last and their rotations: a clip stays between the same two keys
        // for many frames, and turning Euler angles into a rotation is the costly part.
        const Keyframe* from = nullptr;
        const Keyframe* to = nullptr;
        Quaternion fromRotation, toRotation;
    };

    void Bind();
    void Enter(const AnimatorState& s);
    void Sample(const AnimatorState& s, float t);
    // Fires the events of `clip` with from < time <= to (time 0 too when from is 0).
    bool FireEvents(const AnimationClip& clip, float from, float to);
    bool Holds(const AnimatorTransition& t) const;
    size_t IndexOf(const AnimatorState& s) const { return size_t(&s - controller->states.data()); }

    // Parameters and bindings live in object memory: a reloaded level's animators take the
    // blocks the last level's gave back.
    template <class V> using ByName = std::map<ObjectName, V, std::less<>, ObjectAllocator<std::pair<const ObjectName, V>>>;
    ByName<int> ints_;
    ByName<bool> triggers_;
    std::string state_;
    const AnimatorState* current_ = nullptr;   // the state named state_ in the bound controller
    // No transition held when the state and parameters were last looked at, and none of them
    // changed since: the transitions need no new look (a controller does not change while
    // animators play it).
    bool transitionsChecked_ = false;
    float stateTime_ = 0;
    std::shared_ptr<const AnimatorController> bound_;   // the controller `bindings_` were made for
    ObjectVector<ObjectVector<Binding>> bindings_;      // per state, per track
};

}  // namespace swell
