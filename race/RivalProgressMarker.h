// The rival's place on the progress bar: a second marker beside the player's, so the race
// position reads without looking at the water. It follows the first registered racer that is
// not the player's, over the same start-to-finish span as the player's marker, and stops at
// the finish.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class LevelController;
class Scrollbar;

class RivalProgressMarker final : public Behaviour<RivalProgressMarker> {
public:
    Ref<Scrollbar> marker;
    Ref<LevelController> level;

    void OnLateUpdate() override;
};

}  // namespace swell
