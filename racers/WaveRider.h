// Puts its node on top of a column: each frame, after every per-frame step, the node's world
// y becomes the column's world y plus `heightOffset` (x and z stay). On a racer's model
// holder (model, trigger volume) it makes the surfer ride the hump that its wave raises;
// the racer itself moves only along x.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "racers/Column.h"

namespace swell {

class WaveRider final : public Behaviour<WaveRider> {
public:
    Ref<Column> column;        // authoring: usually the strip's central column
    float heightOffset = 0;    // authoring: world units above the column's node

    void OnLateUpdate() override;
};

}  // namespace swell
