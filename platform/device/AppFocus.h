// Whether the game has the player's attention: the window has focus, the page is visible.
// Backends report changes (window focus callback, page visibility); game code listens.
#pragma once
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"

namespace swell {

class AppFocus {
public:
    // Kept per running game in its engine context (platform/core/ContextValue.h).
    struct PerGame {
        Event<bool> OnFocusChanged;
        bool focused_ = true;
    };
    static bool HasFocus() { return focused_; }
    // Backend side: raises OnFocusChanged when the value changes.
    static void Set(bool focused) {
        if (focused == focused_) return;
        focused_ = focused;
        OnFocusChanged.Raise(focused);
    }
    static constexpr ContextValue<&PerGame::OnFocusChanged> OnFocusChanged{};
    static void ResetForTests() {
        focused_ = true;
        OnFocusChanged.Clear();
    }

private:
    static constexpr ContextValue<&PerGame::focused_> focused_{};
};

}  // namespace swell
