// The primary pointer (mouse button or first touch), in screen pixels, origin top left.
// Backends call SetPointer before each frame; game code reads IsHeld. The state lives in the
// current EngineContext.
#pragma once
#include "platform/core/EngineContext.h"

namespace swell {

class Input {
public:
    static bool IsHeld() { return S().held; }
    static float X() { return S().x; }
    static float Y() { return S().y; }
    // True in the frame the pointer went down / up.
    static bool WentDown() { return S().wentDown; }
    static bool WentUp() { return S().wentUp; }

    // Backend side.
    static void SetPointer(bool held, float x, float y) {
        InputState& s = S();
        s.x = x;
        s.y = y;
        s.pendingDown |= held && !s.held;
        s.pendingUp |= !held && s.held;
        s.held = held;
    }
    // Turns the pending transitions into this frame's; called once per frame by the dispatcher.
    static void BeginFrame() {
        InputState& s = S();
        s.wentDown = s.pendingDown;
        s.wentUp = s.pendingUp;
        s.pendingDown = s.pendingUp = false;
    }
    static void Reset() { S() = InputState{}; }

private:
    static InputState& S() { return EngineContext::Current().input; }
};

}  // namespace swell
