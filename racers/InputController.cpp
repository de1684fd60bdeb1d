#include "racers/InputController.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace swell {

// No climbing while time stands (the pause overlay): a thumb held through it does nothing.
void InputController::OnUpdate() { Tap = Input::IsHeld() && !gameOver && Time::TimeScale() > 0; }

}  // namespace swell
