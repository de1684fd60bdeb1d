#include "scene/SeaFoam.h"

#include "platform/core/GameObject.h"

namespace swell {

void SeaFoam::OnLateUpdate() {
    const Transform* t = target.Get();
    if (!t || loopLength <= 0) return;
    const float back = t->position().x - behindDistance;
    for (const Ref<Transform>& ref : streaks) {
        Transform* s = ref.Get();
        if (!s) continue;
        Vector3 p = s->localPosition;
        if (p.x >= back) continue;
        while (p.x < back) p.x += loopLength;
        s->localPosition = p;
    }
}

}  // namespace swell
