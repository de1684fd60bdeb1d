// The computer racer: climbs and descends in phases of random length (up to 1 s each, on
// the frame time it is given), and only descends once the level is over.
#pragma once
#include "racers/PlayerController.h"

namespace swell {

class AiController final : public Behaviour<AiController, PlayerController> {
public:
    bool _downWave = false;   // current phase: true descends, false climbs
    float _actionTime = 1;    // seconds left in the phase; a new one starts below 0

    void Control(float dt) override;
};

}  // namespace swell
