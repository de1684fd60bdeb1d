#include "platform/core/Time.h"

namespace swell {

void Time::BeginFrame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    float capped = unscaledDt > maxDelta_ ? maxDelta_ : unscaledDt;
    unscaledDelta_ = capped;
    delta_ = capped * scale_;
    unscaledNow_ += capped;
    now_ += delta_;
    ++frame_;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = 0;
    scale_ = 1;
    maxDelta_ = 1.0f / 3.0f;
    now_ = unscaledNow_ = 0;
    frame_ = 0;
    inFixedStep_ = false;
}

}  // namespace swell
