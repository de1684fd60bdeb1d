/*
 * Moves the frame clocks on by one capped step.
 */
#include "platform/core/Time.h"

namespace swell {

void Time::BeginFrame(float unscaledDt) {
    TimeState& t = S();
    if (unscaledDt < 0) unscaledDt = 0;
    // At scale 0.5 and a 0.25 cap, a 1 s frame adds 0.25 unscaled, 0.125 scaled.
    float capped = unscaledDt > t.maxDelta ? t.maxDelta : unscaledDt;
    t.unscaledDelta = capped;
    t.delta = capped * t.scale;
    t.unscaledNow += capped;
    t.now += t.delta;
    t.deltaNow = t.inFixedStep ? kFixedStep : t.delta;
    ++t.frame;
}

void Time::Reset() { S() = TimeState{}; }

}  // namespace swell
