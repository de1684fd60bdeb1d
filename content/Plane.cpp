/*
 * Rewrites x alone each physics step, so height and lane set elsewhere are kept.
 */
#include "content/Plane.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace swell {

void Plane::OnFixedUpdate() {
    Vector3 p = transform().position();
    p.x -= Speed * Time::DeltaTime();
    transform().SetPosition(p);
}

}  // namespace swell
