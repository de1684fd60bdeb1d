// An image: a colour over a sprite, optionally partly filled (progress bars, timers).
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/SpriteId.h"

namespace swell {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image final : public Behaviour<Image> {
public:
    Color color = Color::White();
    SpriteId sprite = kPlainRect;   // a picture the game registered (platform/ui/SpriteRegistry.h)
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;           // 0..1 of the image drawn when filled
};

}  // namespace swell
