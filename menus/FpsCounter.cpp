#include "menus/FpsCounter.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace swell {

void FpsCounter::OnUpdate() {
    const float dt = Time::DeltaTime();
    const float pair = (_preDelta + dt) * 0.5f;
    if (pair > 0)
        if (Text* label = Fps.Get()) {
            // Truncated, once the float error of the frame times is absorbed: 1/60 s as a
            // float gives 59.99999 frames per second, and a steady 60 must read 60.
            const double rate = 1.0 / double(pair) + 1e-3;
            label->text = std::to_string(rate < 1e9 ? int(rate) : 999999999);   // int-safe
        }
    _preDelta = dt;
}

}  // namespace swell
