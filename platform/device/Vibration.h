// The device's vibration motor. In the page: navigator.vibrate where the browser has it;
// elsewhere (desktop, headless) nothing buzzes. Every call is recorded so tests can see it.
#pragma once
#include <initializer_list>
#include <span>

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
    // What the last call asked for, and how many calls there were (for tests).
    static int Calls() { return calls_; }
    static std::span<const int> LastPattern() { return {last_, size_t(lastCount_)}; }
    static void ResetForTests() { calls_ = lastCount_ = 0; }

private:
    static inline int calls_ = 0;
    static inline int last_[kMaxPattern] = {};
    static inline int lastCount_ = 0;
};

}  // namespace swell
