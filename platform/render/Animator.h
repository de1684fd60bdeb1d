// Animator: integer parameters, triggers and animation events, driving an optional
// controller (states and keyframed clips). Without a controller it keeps parameters only.
//
// Controller model: states, each with one clip; transitions from a state (or from any
// state) taken when their condition holds: a trigger is set, or an integer parameter
// equals a value. A clip has a duration, keyframed local position/rotation tracks on
// named child nodes and events at times; when a clip ends it goes to its exit state.
// Events call OnAnimationEvent(function) on the components of the animator's object.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace swell {

struct Keyframe {
    float time = 0;
    Vector3 position;
    Vector3 eulerDegrees;
};

struct ClipTrack {
    std::string node;   // child path from the animator's object, "a/b"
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

struct AnimatorController {
    std::string defaultState;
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
    void Enter(const AnimatorState& s);
    void Sample(const AnimationClip& clip, float t);
    bool Holds(const AnimatorTransition& t) const;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::string state_;
    float stateTime_ = 0;
};

}  // namespace swell
