// The obstacles a level creator's pools have in play: active, not being destroyed, tagged
// "Obstacle", with their trigger box. For what looks at the course ahead of a racer (the
// headless bot, the close-pass cue). `visit(obj, box)` returns false to stop.
#pragma once
#include "content/LevelCreator.h"
#include "content/Pool.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace swell {

template <class Visit>
void ForEachObstacleInPlay(const LevelCreator& creator, Visit&& visit) {
    for (const Ref<Pool>& poolRef : creator.ObstacleTemplate) {
        Pool* pool = poolRef.Get();
        Transform* parent = pool ? pool->Parent() : nullptr;
        if (!parent) continue;
        for (Transform* t : parent->children()) {
            GameObject& o = t->gameObject();
            if (!o.activeInHierarchy() || o.destroyPending() || !o.CompareTag("Obstacle")) continue;
            if (auto* box = o.GetComponent<BoxCollider>())
                if (!visit(o, *box)) return;
        }
    }
}

}  // namespace swell
