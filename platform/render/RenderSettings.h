// Scene-wide render settings: linear fog and the ambient light.
#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace swell {

class RenderSettings {
public:
    static inline bool fog = true;
    static inline Color fogColor = Color::Hex(0xBFE6FF);
    static inline float fogStartDistance = 120;
    static inline float fogEndDistance = 420;
    static inline Vector3 lightDirection{-0.35f, -0.85f, -0.4f};   // towards the ground
    static inline Color ambient = Color(0.55f, 0.6f, 0.7f);
    static void Reset() {
        fog = true;
        fogColor = Color::Hex(0xBFE6FF);
        fogStartDistance = 120;
        fogEndDistance = 420;
    }
};

}  // namespace swell
