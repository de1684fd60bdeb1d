/*
 * Records each request as the latest pattern, then in the web build passes that stored copy to the
 * browser; a single buzz is a pattern of one step.
 */
#include "platform/device/Vibration.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace swell {

void Vibration::Vibrate(int milliseconds) {
    const int one[] = {milliseconds};
    VibratePattern(std::span<const int>(one));
}

void Vibration::VibratePattern(std::span<const int> milliseconds) {
    ++calls_;
    lastCount_ = 0;
    // Negatives become 0 instead of being skipped, which keeps the on/off alternation: {50, -5,
    // 50} is stored as {50, 0, 50}.
    for (int ms : milliseconds)
        if (lastCount_ < kMaxPattern) last_[lastCount_++] = ms < 0 ? 0 : ms;
#if defined(__EMSCRIPTEN__)
    // clang-format off
    EM_ASM({
        if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
        var steps = [];
        for (var i = 0; i < $1; ++i) steps.push(HEAP32[($0 >> 2) + i]);
        try { navigator.vibrate(steps.length === 1 ? steps[0] : steps); } catch (e) {}
    }, static_cast<int*>(last_.get()), int(lastCount_));
    // clang-format on
#endif
}

}  // namespace swell
