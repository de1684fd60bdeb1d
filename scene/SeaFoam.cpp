#include "scene/SeaFoam.h"

#include "platform/core/GameObject.h"

namespace swell {

void SeaFoam::OnLateUpdate() {
    const Transform* t = target.Get();
    if (!t || loopLength <= 0) return;
    const float back = t->position().x - behindDistance;
    // Hiding a streak moves nothing: the camera stands where it stood for the whole pass.
    const Transform* cam = camera.Get();
    const Vector3 c = cam ? cam->position() : Vector3{};
    // Kept out of the fields: a streak's position written below could be one of them for all
    // the compiler knows.
    const float loop = loopLength, clear2 = clearRadius * clearRadius;
    for (const Ref<Transform>& ref : streaks) {
        Transform* s = ref.Get();
        if (!s) continue;
        Vector3 p = s->localPosition();
        if (p.x < back) {
            while (p.x < back) p.x += loop;
            s->SetLocalPosition(p);
        }
        if (cam) {
            const Vector3 w = s->position();
            const bool show = (w.x - c.x) * (w.x - c.x) + (w.z - c.z) * (w.z - c.z) > clear2;
            if (s->gameObject().activeSelf() != show) s->gameObject().SetActive(show);
        }
    }
}

}  // namespace swell
