// For effect templates (coin pick-up, obstacle hit): each copy destroys itself `seconds`
// after its first frame, so played effects do not pile up in the level.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace swell {

class EffectLifetime final : public Behaviour<EffectLifetime> {
public:
    float seconds = 2;   // authoring

    void OnStart() override { Destroy(gameObject(), seconds); }
};

}  // namespace swell
