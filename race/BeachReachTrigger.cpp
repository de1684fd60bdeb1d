#include "race/BeachReachTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "race/LevelController.h"
#include "racers/AnimatorEvent.h"
#include "racers/PlayerRoot.h"

namespace swell {

namespace {
constexpr float kEndDelaySeconds = 1;
}  // namespace

void BeachReachTrigger::OnTriggerEnter(Collider& other) {
    GameObject& racerObject = other.gameObject();
    if (!racerObject.CompareTag("Player")) return;
    // Every arrival: slow down and play the finish.
    if (auto* playerRoot = racerObject.GetComponent<PlayerRoot>()) {
        if (PlayerController* racer = playerRoot->Root()) racer->ResetMinCharacterSpeedTo(0);
        if (Transform* model = racerObject.transform.GetChild(0))
            if (auto* animatorEvent = model->gameObject().GetComponent<AnimatorEvent>()) animatorEvent->InvokeFinish();
    }
    if (isInvoked) return;
    isInvoked = true;
    // The controller that is `Self` now; the routine checks it is still there.
    StartRoutine(EndLevelLater(LevelController::Self(), kEndDelaySeconds));
}

Routine BeachReachTrigger::EndLevelLater(Ref<LevelController> level, float delaySeconds) {
    co_await WaitSeconds{delaySeconds};
    if (LevelController* lc = level.Get()) lc->InvokeEndGameInstantly();
}

}  // namespace swell
