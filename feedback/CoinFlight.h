// A collected coin flies to the race's coin counter: at each pick-up a coin sprite pops where
// the coin was on screen and sweeps into the counter, so the count going up is something the
// player sees happen. The sprites are a small pool made with the level (a burst of pick-ups
// reuses the oldest), so a pick-up allocates nothing.
#pragma once
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace swell {

class Camera;
class Canvas;
class RectTransform;

// Where a world point shows on a screen of `width` x `height` pixels (y down) through
// `camera`; false when it is behind the camera.
bool WorldToScreen(const Camera& camera, Vector3 world, float width, float height, float& x, float& y);

class CoinFlight final : public Behaviour<CoinFlight> {
public:
    Ref<Camera> camera;
    Ref<Canvas> canvas;
    Ref<RectTransform> target;                 // the counter the coins fly into
    ObjectVector<Ref<RectTransform>> sprites;   // the pool, inactive until used
    float flightSeconds = 0.4f;

    int flying() const;

    void OnStart() override;
    void OnLateUpdate() override;

private:
    struct Flight { float fromX = 0, fromY = 0, age = -1; };
    ObjectVector<Flight> flights_;
    size_t next_ = 0;
    size_t counted_ = 0;
};

}  // namespace swell
