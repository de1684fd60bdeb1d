// Sky gradient and fog colour per pattern. Subscribes on creation, so it sees the level's
// selection whenever that comes; an index beyond its gradients leaves sky and fog alone.
#pragma once
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/render/Camera.h"

namespace swell {

class MatEditorExtenshion_CameraGradient final : public Behaviour<MatEditorExtenshion_CameraGradient> {
public:
    ObjectVector<Gradient> gradientPatterns;   // sky gradient of each pattern index
    ObjectVector<Color> fogPatterns;           // fog colour of each pattern index; at least as many
    Ref<GradientSky> gradCam;                 // the camera's sky

    void ChangeGrad(int index);
    void OnCreate() override;
};

}  // namespace swell
