// The player's racer: climbs while the screen is held, descends otherwise.
#pragma once
#include "platform/core/Ref.h"
#include "racers/InputController.h"
#include "racers/PlayerController.h"

namespace swell {

class HumanController final : public Behaviour<HumanController, PlayerController> {
public:
    Ref<swell::InputController> InputController;   // authoring: the level's input component

    void Control(float dt) override;
};

}  // namespace swell
