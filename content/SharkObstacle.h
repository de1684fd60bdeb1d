// A shark that leaps out of the water and dives back in a fixed two-second cycle, on the
// shark's holder object. The phase `t` runs in (-1, 1]: the shark stands at
// defaultPos.y + Height * (1 - 2 t^2), from Height below the centre (t = -1) up to Height above
// it (t = 0) and back; it is turned over (180 degrees about its own z) on the way up and
// upright on the way down. The centre is the holder's position on the first frame. Once the
// shark is gone (a racer hit it), the component switches itself off.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace swell {

class GameObject;

class SharkObstacle final : public Behaviour<SharkObstacle> {
public:
    float Height = 5;          // authoring: half the height of the leap
    Ref<GameObject> Shark;     // authoring: the shark, a child of the holder
    Vector3 defaultPos;        // runtime: the centre of the leap
    float t = -1;              // runtime: the phase, in (-1, 1]
    bool rot = false;          // runtime: turned over

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace swell
