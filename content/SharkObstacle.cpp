#include "content/SharkObstacle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace swell {

void SharkObstacle::OnStart() {
    defaultPos = transform().position();
    if (GameObject* shark = Shark.Get()) shark->transform.SetLocalPosition(Vector3::Zero());
}

void SharkObstacle::OnUpdate() {
    t += Time::DeltaTime();
    GameObject* shark = Shark.Get();
    if (!shark) {
        SetEnabled(false);
        return;
    }
    while (t > 1) t -= 2;
    Transform& s = shark->transform;
    if ((t < 0) != rot) {   // the jump turns over: flip the shark (made only then: it is dear)
        s.SetLocalRotation((s.localRotation() * Quaternion::Euler(0, 0, 180)).Normalized());
        rot = !rot;
    }
    s.SetPosition({defaultPos.x, defaultPos.y + Height * (1 - 2 * t * t), defaultPos.z});
}

}  // namespace swell
