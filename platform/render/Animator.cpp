/*
 * Plays a controller's clips on the animator's nodes, with transitions, clip ends and Play
 * choosing the state. The parameter setters clear transitionsChecked_, and OnUpdate scans the
 * transitions only while it is clear. States change through Enter alone, which rewinds the time
 * and samples the first pose without firing events. Sampling relies on bindings_, so Bind has to
 * run before Enter and again whenever the controller pointer differs from bound_. Event handlers
 * run inside OnUpdate and may change the state or destroy the animator.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace swell {

namespace {

// Empty parts are skipped, so "" returns `from` itself and "a//b" equals "a/b". A part that is not
// found ends the walk with null.
Transform* FindPath(Transform& from, std::string_view path) {
    Transform* node = &from;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, (slash == std::string_view::npos ? path.size() : slash) - start);
        if (!part.empty()) node = node->Find(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return node;
}

}  // namespace

void Animator::SetInteger(std::string_view name, int value) {
    auto it = ints_.find(name);
    if (it == ints_.end()) {
        ints_.emplace(ObjectName(name), value);
    } else {
        if (it->second == value) return;   // nothing for the transitions to look at again
        it->second = value;
    }
    transitionsChecked_ = false;
}
// An unknown name reads as 0, so a condition that asks for 0 also holds for a parameter that was
// never set.
int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end()) triggers_.emplace(ObjectName(name), true); else it->second = true;
    transitionsChecked_ = false;
}
void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) it->second = false;
    transitionsChecked_ = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

// Names already present keep their values, so parameters set before creation win over the declared
// defaults.
void Animator::OnCreate() {
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters) {
        if (p.isTrigger) {
            if (triggers_.find(std::string_view(p.name)) == triggers_.end()) triggers_.emplace(ObjectName(p.name), false);
        } else if (ints_.find(std::string_view(p.name)) == ints_.end()) {
            ints_.emplace(ObjectName(p.name), p.defaultValue);
        }
    }
    Bind();
    if (state_.empty())
        if (auto* s = controller->Find(controller->defaultState)) Enter(*s);
}

// Resolves every track's node once and keeps its rest pose (for additive tracks).
void Animator::Bind() {
    bound_ = controller;
    transitionsChecked_ = false;
    bindings_.clear();
    current_ = nullptr;
    if (!controller) return;
    // The state name carries over to a new controller. If that has no such state, current_ stays
    // null and no clip plays until a transition or Play enters one.
    current_ = controller->Find(state_);
    bindings_.resize(controller->states.size());
    for (size_t i = 0; i < controller->states.size(); ++i) {
        const AnimationClip& clip = controller->states[i].clip;
        bindings_[i].reserve(clip.tracks.size());
        for (const ClipTrack& track : clip.tracks) {
            Binding b;
            if (Transform* node = FindPath(transform(), track.node)) {
                b.node = node;
                b.restPosition = node->localPosition();
                b.restRotation = node->localRotation();
            }
            // Pushed even without a node, so that binding k still belongs to track k; Sample skips
            // the null ones.
            bindings_[i].push_back(b);
        }
    }
}

void Animator::Play(std::string_view stateName) {
    if (!controller) return;
    if (bound_ != controller) Bind();
    if (auto* s = controller->Find(stateName)) Enter(*s);
}

void Animator::Enter(const AnimatorState& s) {
    state_ = s.name;
    current_ = &s;
    transitionsChecked_ = false;
    stateTime_ = 0;
    Sample(s, 0);
}

bool Animator::Holds(const AnimatorTransition& t) const {
    if (!t.from.empty() && t.from != state_) return false;
    if (t.to == state_ && t.from.empty()) return false;   // any-state: not into itself
    for (auto& c : t.conditions) {
        if (c.isTrigger ? !IsTriggerSet(c.parameter) : GetInteger(c.parameter) != c.equals) return false;
    }
    return true;
}

bool Animator::FireEvents(const AnimationClip& clip, float from, float to) {
    // Copied before any handler runs: once the animator is destroyed, its members can no longer be
    // read.
    const ObjectId self = GetId();
    for (auto& e : clip.events)
        if ((e.time > from || (from == 0 && e.time == 0)) && e.time <= to) {
            GameObject& go = gameObject();
            for (size_t i = 0; i < go.components().size(); ++i) go.components()[i]->OnAnimationEvent(e.function);
            if (!ObjectRegistry::Resolve(self)) return false;   // an event destroyed us
        }
    return true;
}

void Animator::OnUpdate() {
    if (!controller) return;
    if (bound_ != controller) Bind();
    if (!transitionsChecked_) {
        // Set before the scan, because ResetTrigger and Enter below clear it again and so ask for
        // a new look in the next frame.
        transitionsChecked_ = true;
        for (auto& t : controller->transitions)
            if (Holds(t)) {
                for (auto& c : t.conditions)
                    if (c.isTrigger) ResetTrigger(c.parameter);   // a trigger is used up by its transition
                if (auto* s = controller->Find(t.to)) Enter(*s);
                break;
            }
    }
    const AnimatorState* s = current_;
    if (!s) return;
    const AnimationClip& clip = s->clip;
    const float before = stateTime_;
    const float after = before + Time::DeltaTime() * speed;
    const bool ended = after >= clip.duration;
    // With duration 1, a time of 0.9 and a step of 0.3, `after` is 1.2 and the time wraps to 0.2;
    // events fire from 0.9 to 1, then from 0 to 0.2. A zero duration is kept out because fmod by 0
    // gives NaN.
    if (ended && clip.loop && clip.duration > 0) {
        // Events up to the end, then the wrapped part of this step.
        stateTime_ = std::fmod(after, clip.duration);
        Sample(*s, stateTime_);
        if (!FireEvents(clip, before, clip.duration)) return;
        if (state_ != s->name) return;   // an event changed the state
        FireEvents(clip, 0, stateTime_);
        return;
    }
    // A clip with no exit state rests at its duration. Its later steps start and end there, so
    // events at the end do not fire again.
    stateTime_ = ended ? clip.duration : after;
    Sample(*s, stateTime_);
    if (!FireEvents(clip, before, stateTime_)) return;
    if (!ended || state_ != s->name) return;   // the names compared only at a clip's end
    // Time past the end is dropped: the next state starts at 0.
    if (!s->exitTo.empty())
        if (auto* next = controller->Find(s->exitTo)) Enter(*next);
}

void Animator::Sample(const AnimatorState& s, float t) {
    const size_t index = IndexOf(s);
    if (index >= bindings_.size()) return;
    // Sizes read once: the node lookups below are calls, after which the compiler would read
    // every size (a division) again.
    const std::vector<ClipTrack>& tracks = s.clip.tracks;
    ObjectVector<Binding>& binds = bindings_[index];
    const size_t count = std::min(tracks.size(), binds.size());
    for (size_t k = 0; k < count; ++k) {
        const ClipTrack& track = tracks[k];
        Binding& bind = binds[k];
        Transform* node = bind.node.Get();
        if (track.keys.empty() || !node) continue;
        const Keyframe* a = track.keys.data();
        const Keyframe* const end = a + track.keys.size();
        const Keyframe* b = a;
        // Needs keys in time order. With keys at 0, 0.5 and 1 and t = 0.7, `a` ends at 0.5 and `b`
        // at 1, so u is 0.4. Past the last key both point to it, the span is 0 and its pose holds.
        for (const Keyframe* key = a + 1; key < end; ++key) {
            b = key;
            if (key->time >= t) break;
            a = b;
        }
        float span = b->time - a->time;
        float u = span > 0 ? (t - a->time) / span : 0;
        u = u < 0 ? 0 : (u > 1 ? 1 : u);
        const Vector3 p = Vector3::Lerp(a->position, b->position, u);
        if (track.position) node->SetLocalPosition(track.additive ? bind.restPosition + p : p);
        if (!track.rotation) continue;
        // Compared by address, which works because Bind drops these pointers along with the
        // controller they point into.
        if (a != bind.from || b != bind.to) {
            bind.from = a;
            bind.to = b;
            bind.fromRotation = Quaternion::Euler(a->eulerDegrees);
            bind.toRotation = Quaternion::Euler(b->eulerDegrees);
        }
        const Quaternion q = Quaternion::Nlerp(bind.fromRotation, bind.toRotation, u);
        node->SetLocalRotation(track.additive ? (bind.restRotation * q).Normalized() : q);
    }
}

}  // namespace swell
