/*
 * Disables control through the level controller on the first "Player" entry; that entry counts
 * even if the controller is gone.
 */
#include "race/CharacterDisableControlTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "race/LevelController.h"

namespace swell {

void CharacterDisableControlTrigger::OnTriggerEnter(Collider& other) {
    if (isInvoked || !other.gameObject().CompareTag("Player")) return;
    isInvoked = true;
    if (LevelController* lc = lvlController.Get()) lc->DisableControlOnEndGame();
}

}  // namespace swell
