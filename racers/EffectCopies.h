// Copies of one particle-effect template that are played again once they have finished,
// instead of cloning a copy per use: after the first few uses (or a prewarm on the level's
// first frame) playing an effect allocates nothing.
// - A copy is finished when its system has stopped, has no live particle and is active.
// - At most `capacity` copies are kept; a use while all kept copies still play clones one
//   more copy that is not kept (the caller decides what becomes of it).
#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace swell {

class GameObject;
class ParticleSystem;

class EffectCopies {
public:
    explicit EffectCopies(size_t capacity) : capacity_(capacity) {}

    // Makes `count` idle copies of `tpl` (stopped, no particles), up to the capacity.
    void Prewarm(const GameObject& tpl, int count);
    // Plays a finished copy at `at` (turned to `rot`), or clones `tpl` there. Returns the
    // copy that plays; `kept` tells whether it is one of the kept copies.
    GameObject* Play(const GameObject& tpl, Vector3 at, Quaternion rot, bool& kept);
    // Kept copies that are still alive.
    size_t Copies() const;

private:
    GameObject& Clone(const GameObject& tpl, Vector3 at, Quaternion rot, bool& kept);

    size_t capacity_;
    ObjectVector<Ref<ParticleSystem>> copies_;
};

}  // namespace swell
