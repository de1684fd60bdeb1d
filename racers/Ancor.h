// A node that sits at a fixed offset from a target node every frame (no easing).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace swell {

class Transform;

class Ancor final : public Behaviour<Ancor> {
public:
    Ref<Transform> target;   // authoring
    Vector3 Delta;           // authoring: world offset from the target

    void OnUpdate() override;
};

}  // namespace swell
