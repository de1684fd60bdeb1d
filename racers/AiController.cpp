/*
 * Counts _actionTime down and flips _downWave whenever it falls below 0, so climbing and
 * descending strictly alternate until endLevel overrides both.
 */
#include "racers/AiController.h"

#include "platform/core/Random.h"

namespace swell {

void AiController::Control(float dt) {
    if (endLevel) {
        DownWave(dt);
        return;
    }
    if (_actionTime < 0) {
        _actionTime = Random::Range(0.0f, 1.0f);
        _downWave = !_downWave;
    }
    if (_downWave)
        DownWave(dt);
    else
        UpWave(dt);
    _actionTime -= dt;
}

}  // namespace swell
