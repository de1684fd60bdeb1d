// Shows the frame rate over the last two frames, truncated to a whole number:
// 1 / ((previous frame time + this frame time) / 2). On the very first frame the previous
// time is 0, so it shows twice the rate. A frame pair with no time (a paused clock) leaves
// the label as it was.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class Text;

class FpsCounter final : public Behaviour<FpsCounter> {
public:
    Ref<Text> Fps;          // authoring data: where the rate is shown
    float _preDelta = 0;    // the previous frame's time, seconds

    void OnUpdate() override;
};

}  // namespace swell
