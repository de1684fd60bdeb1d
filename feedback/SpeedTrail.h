// Spray streaming off the board that grows with speed while the surfer runs down its wave:
// none at cruising speed, a thick long trail at full speed, so a good run-down is seen as
// well as felt.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class ParticleSystem;
class PlayerController;

class SpeedTrail final : public Behaviour<SpeedTrail> {
public:
    Ref<PlayerController> racer;
    Ref<ParticleSystem> trail;
    float minSpeed = 60;      // no trail below this
    float fullSpeed = 160;    // the full trail from this
    float maxRate = 70;       // particles per second at full speed

    // 0..1: how strong the trail is now.
    float strength() const { return strength_; }

    void OnUpdate() override;

private:
    float strength_ = 0;
};

}  // namespace swell
