// An image: a colour over a sprite, optionally partly filled (progress bars, timers).
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace swell {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image final : public Behaviour<Image> {
public:
    Color color = Color::White();
    std::string sprite = "rect";   // name in the backend's sprite set: "rect", "rounded", "circle", "coin", ...
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;           // 0..1 of the image drawn when filled
};

}  // namespace swell
