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
            const float rate = 1.0f / pair;
            label->text = std::to_string(rate < 1e9f ? int(rate) : 999999999);   // int-safe
        }
    _preDelta = dt;
}

}  // namespace swell
