// A scrollbar whose handle position shows a value in 0..1.
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace swell {

class Scrollbar final : public Behaviour<Scrollbar> {
public:
    float value = 0;   // as set; drawing clamps to 0..1
    float size = 0.1f; // handle size as a fraction of the track
    Color trackColor = Color(0, 0, 0, 0.25f);
    Color handleColor = Color::White();
};

}  // namespace swell
