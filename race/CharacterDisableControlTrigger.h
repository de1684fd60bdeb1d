// A trigger volume beyond the finish line: the first racer (tagged "Player") that enters it
// takes control away from every racer through the level controller. It works once per level;
// entered before any racer has passed the finish it is used up without effect (the level
// controller ignores the call then).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class LevelController;

class CharacterDisableControlTrigger final : public Behaviour<CharacterDisableControlTrigger> {
public:
    Ref<LevelController> lvlController;   // authoring
    bool isInvoked = false;               // runtime: set by the first contact that counts

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace swell
