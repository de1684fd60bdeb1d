#include "racers/InputController.h"

#include "platform/input/Input.h"

namespace swell {

void InputController::OnUpdate() { Tap = Input::IsHeld() && !gameOver; }

}  // namespace swell
