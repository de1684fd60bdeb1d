// The beach beyond the finish line. Every racer (tagged "Player") that reaches it slows to a
// stop (its minimum speed becomes 0) and plays its finish; the first arrival also ends the
// level one second later through the level controller that is `Self` then, without waiting
// for the rest of the controller's 10-second delay. The level controller applies an outcome
// once, so a beach reached after the 10 seconds changes nothing.
// The one-second wait belongs to this component: if it goes away first, the level ends by
// the controller's own delay.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class LevelController;

class BeachReachTrigger final : public Behaviour<BeachReachTrigger> {
public:
    bool isInvoked = false;   // runtime: set by the first arrival

    void OnTriggerEnter(Collider& other) override;

private:
    // Ends the level through `level` (if it is still there) after the delay.
    Routine EndLevelLater(Ref<LevelController> level, float delaySeconds);
};

}  // namespace swell
