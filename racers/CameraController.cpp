/*
 * Follows the target by easing a stored follow position toward it, then adds a decaying shake on
 * top when writing the transform. OnStart records the offsets that OnLateUpdate uses.
 */
#include "racers/CameraController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "race/LevelController.h"

namespace swell {

void CameraController::OnStart() {
    const Vector3 c = transform().position();
    // Without a target the offset is just xOffset in x and 0 in y. With the camera at x 0 and the
    // target at 5, startDeltaX is 17.7 - 5 = 12.7.
    const Vector3 p = target ? target->position() : c;
    startDeltaX = xOffset + (c.x - p.x);
    startDeltaY = c.y - p.y;
    startY = c.y;
    startZ = c.z;
}

void CameraController::OnLateUpdate() {
    if (!LevelController::GameStarted || !target) return;
    const float t = Mathf::Clamp01(10 * Time::DeltaTime());
    const Vector3 p = target->position();
    const Vector3 goal{p.x + startDeltaX, p.y + startDeltaY, startZ};
    // The follow continues from its own stored position, not the transform, which may still hold
    // the last jolt. At dt 0.02 it covers 0.2 of the gap; from dt 0.1 on it lands on the goal.
    const Vector3 c = hasFollow_ ? follow_ : transform().position();
    follow_ = c + (goal - c) * t;
    hasFollow_ = true;
    Vector3 jolt{};
    if (shakeLeft_ > 0) {
        shakeLeft_ -= Time::DeltaTime();
        // The strength falls linearly with the time left; the clamp makes it 0 once the time runs
        // below zero, so the last shaken frame adds no jolt.
        const float k = shakeAmplitude_ * Mathf::Clamp01(shakeLeft_ / shakeSeconds_);
        const float phase = float(Time::Now()) * 55.0f;
        jolt = {0, k * std::sin(phase), k * 0.6f * std::sin(phase * 1.7f + 1.3f)};
    }
    transform().SetPosition(follow_ + jolt);
}

void CameraController::Shake(float seconds, float amplitude) {
    // Also turns away NaN, and keeps shakeSeconds_ a valid divisor. A new shake replaces one still
    // running.
    if (!(seconds > 0)) return;
    shakeSeconds_ = shakeLeft_ = seconds;
    shakeAmplitude_ = amplitude;
}

}  // namespace swell
