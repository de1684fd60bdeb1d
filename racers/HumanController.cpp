/*
 * Climbs while the linked input reports a hold; without an input it descends.
 */
#include "racers/HumanController.h"

namespace swell {

void HumanController::Control(float dt) {
    if (InputController && InputController->Tap)
        UpWave(dt);
    else
        DownWave(dt);
}

}  // namespace swell
