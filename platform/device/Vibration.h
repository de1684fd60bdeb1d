// The device's vibration motor. In the page: navigator.vibrate where the browser has it;
// elsewhere (desktop, headless) nothing buzzes. Every call is recorded so tests can see it.
#pragma once
#include <initializer_list>
#include <span>

#include "platform/core/ContextValue.h"

namespace swell {

class Vibration {
public:
    // One buzz of `milliseconds`.
    static void Vibrate(int milliseconds);
    // On, off, on, ... in milliseconds (at most kMaxPattern steps are kept).
    static void VibratePattern(std::span<const int> milliseconds);
    static void VibratePattern(std::initializer_list<int> milliseconds) {
        VibratePattern(std::span<const int>(milliseconds.begin(), milliseconds.size()));
    }

    static constexpr int kMaxPattern = 8;
    // Kept per running game in its engine context (platform/core/ContextValue.h).
    struct PerGame {
        int calls_ = 0;
        int last_[kMaxPattern] = {};
        int lastCount_ = 0;
    };
    // What the last call asked for, and how many calls there were (for tests).
    static int Calls() { return calls_; }
    static std::span<const int> LastPattern() { return {last_.get(), size_t(lastCount_)}; }
    static void ResetForTests() { calls_ = lastCount_ = 0; }

private:
    static constexpr ContextValue<&PerGame::calls_> calls_{};
    static constexpr ContextValue<&PerGame::last_> last_{};
    static constexpr ContextValue<&PerGame::lastCount_> lastCount_{};
};

}  // namespace swell
