/*
 * Keeps up to capacity_ particle effect copies and replays finished ones instead of cloning.
 * Prewarm fills the store with silent copies, Play takes a finished copy or makes a new one, and
 * both create through Clone, which decides whether a copy is kept. Play does not compare a kept
 * copy with the template it is given, so each store has to serve a single template.
 */
#include "racers/EffectCopies.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace swell {

namespace {

// A stopped system may still have live particles, so both are tested. An inactive copy is passed
// over.
bool Finished(const ParticleSystem& ps) {
    return !ps.isPlaying() && ps.particles().empty() && ps.gameObject().activeInHierarchy();
}

void StopAndClear(GameObject& go) {
    ObjectVector<ParticleSystem*> systems;   // object memory: a prewarm takes nothing new on a reload
    // Inactive children are included, and each system found is stopped and cleared by the loop
    // itself.
    go.GetComponentsInChildren(systems, true);
    for (ParticleSystem* ps : systems) {
        ps->Stop(false);
        ps->Clear();
    }
}

}  // namespace

void EffectCopies::Prewarm(const GameObject& tpl, int count) {
    if (copies_.capacity() < capacity_) copies_.reserve(capacity_);
    for (int i = 0; i < count && copies_.size() < capacity_; ++i) {
        bool kept = false;
        GameObject& copy = Clone(tpl, tpl.transform.position(), Quaternion::Identity(), kept);
        StopAndClear(copy);   // a template that plays on creation has just emitted
        // There is still room inside this loop, so a copy not kept means the template has no
        // particle system on its root; further clones would fare the same.
        if (!kept) {
            Destroy(copy);
            break;
        }
    }
}

GameObject* EffectCopies::Play(const GameObject& tpl, Vector3 at, Quaternion rot, bool& kept) {
    for (const Ref<ParticleSystem>& r : copies_) {
        ParticleSystem* ps = r.Get();
        if (!ps || !Finished(*ps)) continue;
        ps->transform().SetPosition(at);
        ps->transform().SetRotation(rot);
        ps->Play(true);
        kept = true;
        return &ps->gameObject();
    }
    // No kept copy is free. If kept comes back false, the new object is the caller's to dispose
    // of.
    GameObject& copy = Clone(tpl, at, rot, kept);
    if (ParticleSystem* ps = copy.GetComponent<ParticleSystem>(); ps && !ps->isPlaying()) ps->Play(true);
    return &copy;
}

GameObject& EffectCopies::Clone(const GameObject& tpl, Vector3 at, Quaternion rot, bool& kept) {
    GameObject& copy = Instantiate(tpl, at, rot);
    kept = false;
    ParticleSystem* ps = copy.GetComponent<ParticleSystem>();
    if (!ps) return copy;   // nothing to replay: the caller owns it
    // Reserving the full capacity once means later additions do not reallocate the list.
    if (copies_.capacity() < capacity_) copies_.reserve(capacity_);
    // A free slot (a copy that is gone) first, else while there is room.
    for (Ref<ParticleSystem>& r : copies_)
        if (!r) {
            r = ps;
            kept = true;
            return copy;
        }
    // With capacity 4 and four live copies, a fifth clone is returned but not stored, so it will
    // not be replayed.
    if (copies_.size() < capacity_) {
        copies_.emplace_back(ps);
        kept = true;
    }
    return copy;
}

size_t EffectCopies::Copies() const {
    size_t n = 0;
    // Slots whose copy has been destroyed count as 0, so the result can be below the list's size.
    for (const Ref<ParticleSystem>& r : copies_) n += bool(r);
    return n;
}

}  // namespace swell
