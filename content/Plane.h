// Flies along the course against the racers' direction: each physics step the node moves
// `Speed` * step length toward -x; y and z stay.
#pragma once
#include "platform/core/Component.h"

namespace swell {

class Plane final : public Behaviour<Plane> {
public:
    float Speed = 10;   // authoring: units per second

    void OnFixedUpdate() override;
};

}  // namespace swell
