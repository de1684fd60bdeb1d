// The level's input: whether the player is holding the screen (primary pointer down) while
// the game is not over. The level controller sets `gameOver` at the level end.
#pragma once
#include "platform/core/Component.h"

namespace swell {

class InputController final : public Behaviour<InputController> {
public:
    bool Tap = false;       // runtime: held and not game over
    bool gameOver = false;  // runtime: forces `Tap` false from then on

    void OnUpdate() override;
};

}  // namespace swell
