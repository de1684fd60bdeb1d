// Delivers pointer down/up (and click) to the topmost UI element under the pointer.
// Topmost: the highest canvas sorting order, then the last in hierarchy (drawn on top).
// Only active elements with a RectTransform whose raycastTarget is set take part.
// Runs once per frame before the physics steps.
#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace swell {

class RectTransform;

class PointerDispatcher final : public FrameSystem {
public:
    explicit PointerDispatcher(Scene& scene);
    ~PointerDispatcher() override;
    void BeforePhysics() override;
    GameObject* HitTest(float x, float y);

private:
    Scene& scene_;
    Ref<GameObject> downTarget_;
};

}  // namespace swell
