// Scene-wide render settings: linear fog and the light. The values live in the current
// EngineContext; each name below reads and writes like a plain variable of its type
// (`RenderSettings::fogColor = c;`, `Color c = RenderSettings::fogColor;`).
#pragma once
#include "platform/core/EngineContext.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace swell {

template <class T, T RenderSettingsState::*Field>
class RenderSetting {
public:
    operator T&() const { return EngineContext::Current().render.*Field; }
    const RenderSetting& operator=(const T& v) const {
        EngineContext::Current().render.*Field = v;
        return *this;
    }
    T& get() const { return *this; }
};

class RenderSettings {
public:
    static constexpr RenderSetting<bool, &RenderSettingsState::fog> fog{};
    static constexpr RenderSetting<Color, &RenderSettingsState::fogColor> fogColor{};
    static constexpr RenderSetting<float, &RenderSettingsState::fogStartDistance> fogStartDistance{};
    static constexpr RenderSetting<float, &RenderSettingsState::fogEndDistance> fogEndDistance{};
    static constexpr RenderSetting<Vector3, &RenderSettingsState::lightDirection> lightDirection{};   // towards the ground
    static constexpr RenderSetting<Color, &RenderSettingsState::ambient> ambient{};
    // Every setting back to its default.
    static void Reset() { EngineContext::Current().render = RenderSettingsState{}; }
};

}  // namespace swell
