// The primary pointer (mouse button or first touch), in screen pixels, origin top left.
// Backends call SetPointer before each frame; game code reads IsHeld.
#pragma once

namespace swell {

class Input {
public:
    static bool IsHeld() { return held_; }
    static float X() { return x_; }
    static float Y() { return y_; }
    // True in the frame the pointer went down / up.
    static bool WentDown() { return wentDown_; }
    static bool WentUp() { return wentUp_; }

    // Backend side.
    static void SetPointer(bool held, float x, float y) {
        x_ = x;
        y_ = y;
        pendingDown_ |= held && !held_;
        pendingUp_ |= !held && held_;
        held_ = held;
    }
    // Turns the pending transitions into this frame's; called once per frame by the dispatcher.
    static void BeginFrame() {
        wentDown_ = pendingDown_;
        wentUp_ = pendingUp_;
        pendingDown_ = pendingUp_ = false;
    }
    static void Reset() { held_ = wentDown_ = wentUp_ = pendingDown_ = pendingUp_ = false; x_ = y_ = 0; }

private:
    static inline bool held_ = false, wentDown_ = false, wentUp_ = false, pendingDown_ = false, pendingUp_ = false;
    static inline float x_ = 0, y_ = 0;
};

}  // namespace swell
