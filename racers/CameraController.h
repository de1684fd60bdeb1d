// The follow camera: keeps the offset it has from `target` on its first frame, pushed a
// further `xOffset` along +x, and glides there each frame (10 x dt of the way, clamped)
// while play runs. It keeps its own starting z. Before play starts it does not move.
#pragma once
#include "platform/math/Vector3.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class Transform;

class CameraController final : public Behaviour<CameraController> {
public:
    Ref<Transform> target;   // authoring: the node followed

    float XOffset() const { return xOffset; }
    void SetXOffset(float v) { xOffset = v; }   // authoring, default 17.7

    // A short shake (an obstacle hit): the view jolts by up to `amplitude` units and settles
    // over `seconds`; the follow itself is not disturbed.
    void Shake(float seconds, float amplitude);
    bool shaking() const { return shakeLeft_ > 0; }

    void OnStart() override;
    void OnLateUpdate() override;

private:
    Vector3 follow_{};         // where the follow alone puts the camera
    bool hasFollow_ = false;
    float shakeLeft_ = 0, shakeSeconds_ = 0, shakeAmplitude_ = 0;
    float xOffset = 17.7f;
    float startDeltaX = 0;
    float startDeltaY = 0;
    float startY = 0;   // recorded only
    float startZ = 0;
};

}  // namespace swell
