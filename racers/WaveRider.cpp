/*
 * Takes the column's height in the late update; with no column the node stays put.
 */
#include "racers/WaveRider.h"

#include "platform/core/GameObject.h"

namespace swell {

void WaveRider::OnLateUpdate() {
    Column* c = column.Get();
    if (!c) return;
    Vector3 p = transform().position();
    p.y = c->transform().position().y + heightOffset;
    transform().SetPosition(p);
}

}  // namespace swell
