// A perspective camera. The backend draws from the first enabled Camera; the gradient
// sky component on the same object, when present, fills the background.
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"

namespace swell {

class Camera final : public Behaviour<Camera> {
public:
    float fieldOfViewDegrees = 60;   // vertical
    float nearClip = 0.3f;
    float farClip = 1000;
    Color backgroundColor = Color::Hex(0x87CEEB);
};

// Fills the background with a vertical gradient: time 0 at the bottom, 1 at the top.
class GradientSky final : public Behaviour<GradientSky> {
public:
    Gradient gradient{{{Color::Hex(0xE8F7FF), 0.0f}, {Color::Hex(0x5BB8F5), 1.0f}}};
    void SetGradient(const Gradient& g) { gradient = g; }
};

}  // namespace swell
