#include "racers/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "racers/RacerRegistry.h"

namespace swell {

void CameraController::OnStart() {
    const Vector3 c = transform().position();
    const Vector3 p = target ? target->position() : c;
    startDeltaX = xOffset + (c.x - p.x);
    startDeltaY = c.y - p.y;
    startY = c.y;
    startZ = c.z;
}

void CameraController::OnLateUpdate() {
    if (!RacerRegistry::started || !target) return;
    const float t = Mathf::Clamp01(10 * Time::DeltaTime());
    const Vector3 p = target->position();
    const Vector3 goal{p.x + startDeltaX, p.y + startDeltaY, startZ};
    const Vector3 c = transform().position();
    transform().SetPosition(c + (goal - c) * t);
}

}  // namespace swell
