#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace swell {

void Animator::SetInteger(std::string_view name, int value) {
    auto it = ints_.find(name);
    if (it == ints_.end()) ints_.emplace(std::string(name), value); else it->second = value;
}
int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end()) triggers_.emplace(std::string(name), true); else it->second = true;
}
void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) it->second = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::OnCreate() {
    if (controller && state_.empty())
        if (auto* s = controller->Find(controller->defaultState)) Enter(*s);
}

void Animator::Play(std::string_view stateName) {
    if (!controller) return;
    if (auto* s = controller->Find(stateName)) Enter(*s);
}

void Animator::Enter(const AnimatorState& s) {
    state_ = s.name;
    stateTime_ = 0;
    Sample(s.clip, 0);
}

bool Animator::Holds(const AnimatorTransition& t) const {
    if (!t.from.empty() && t.from != state_) return false;
    if (t.to == state_ && t.from.empty()) return false;   // any-state: not into itself
    for (auto& c : t.conditions) {
        if (c.isTrigger ? !IsTriggerSet(c.parameter) : GetInteger(c.parameter) != c.equals) return false;
    }
    return true;
}

void Animator::OnUpdate() {
    if (!controller) return;
    for (auto& t : controller->transitions)
        if (Holds(t)) {
            for (auto& c : t.conditions)
                if (c.isTrigger) ResetTrigger(c.parameter);   // a trigger is used up by its transition
            if (auto* s = controller->Find(t.to)) Enter(*s);
            break;
        }
    const AnimatorState* s = controller->Find(state_);
    if (!s) return;
    float before = stateTime_;
    stateTime_ += Time::DeltaTime() * speed;
    const AnimationClip& clip = s->clip;
    ObjectId self = GetId();
    for (auto& e : clip.events)
        if ((e.time > before || (before == 0 && e.time == 0)) && e.time <= stateTime_) {
            GameObject& go = gameObject();
            for (size_t i = 0; i < go.components().size(); ++i) go.components()[i]->OnAnimationEvent(e.function);
            if (!ObjectRegistry::Resolve(self)) return;   // an event destroyed us
        }
    if (stateTime_ >= clip.duration) {
        if (clip.loop) {
            stateTime_ = clip.duration > 0 ? std::fmod(stateTime_, clip.duration) : 0;
        } else if (!s->exitTo.empty()) {
            if (auto* next = controller->Find(s->exitTo)) { Enter(*next); return; }
        } else {
            stateTime_ = clip.duration;
        }
    }
    Sample(clip, stateTime_);
}

void Animator::Sample(const AnimationClip& clip, float t) {
    for (auto& track : clip.tracks) {
        if (track.keys.empty()) continue;
        Transform* node = &transform();
        size_t start = 0;
        while (node && start <= track.node.size()) {
            size_t slash = track.node.find('/', start);
            std::string_view part(track.node.data() + start,
                                  (slash == std::string::npos ? track.node.size() : slash) - start);
            if (!part.empty()) node = node->Find(part);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        if (!node) continue;
        const Keyframe* a = &track.keys.front();
        const Keyframe* b = a;
        for (size_t i = 1; i < track.keys.size(); ++i) {
            b = &track.keys[i];
            if (track.keys[i].time >= t) break;
            a = b;
        }
        float span = b->time - a->time;
        float u = span > 0 ? (t - a->time) / span : 0;
        u = u < 0 ? 0 : (u > 1 ? 1 : u);
        node->localPosition = Vector3::Lerp(a->position, b->position, u);
        node->localRotation = Quaternion::Nlerp(Quaternion::Euler(a->eulerDegrees), Quaternion::Euler(b->eulerDegrees), u);
    }
}

}  // namespace swell
