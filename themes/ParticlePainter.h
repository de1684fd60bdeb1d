// A particle system's colour over lifetime per pattern. Applies the current pattern and
// subscribes on its first frame.
#pragma once
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Gradient.h"
#include "platform/render/ParticleSystem.h"

namespace swell {

class ParticlePainter final : public Behaviour<ParticlePainter> {
public:
    ObjectVector<Gradient> paints;   // colour-over-lifetime gradient of each pattern index
    Ref<ParticleSystem> particles;  // the system recoloured

    void ChangePattern(int index);
    void OnStart() override;
};

}  // namespace swell
