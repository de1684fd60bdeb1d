/*
 * Sets the particle system from two speeds each frame: the wished speed decides whether there is a
 * trail, the actual speed how strong it is.
 */
#include "feedback/SpeedTrail.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "racers/PlayerController.h"

namespace swell {

void SpeedTrail::OnUpdate() {
    PlayerController* r = racer.Get();
    ParticleSystem* p = trail.Get();
    if (!r || !p) return;
    const bool runningDown = r->_characterWishSpeed > minSpeed;
    // At speed 110 with the defaults, 50 / 100 gives 0.5, hence 35 particles per second.
    strength_ = runningDown ? std::clamp((r->_characterSpeed - minSpeed) / (fullSpeed - minSpeed), 0.0f, 1.0f) : 0.0f;
    p->rateOverTime = maxRate * strength_;
    p->startSize = 0.35f + 0.55f * strength_;
    p->startLifetime = 0.25f + 0.45f * strength_;
    p->SetEmission(strength_ > 0);
}

}  // namespace swell
