// What a renderer reads to draw a column strip as one smooth wave: the columns' heights
// above the strip node, in chain order, in one contiguous array refreshed after every
// per-frame step (OnLateUpdate). Column i stands at local x = firstColumnX + i * columnSpacing
// of the strip node. The arrays are sized once, on the first frame: reading and refreshing
// allocate nothing. version() changes whenever a refresh changed a value (bit for bit),
// so a reader can tell a strip that has not moved without comparing the arrays.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "racers/Column.h"

namespace swell {

class WaveSurface final : public Behaviour<WaveSurface> {
public:
    // Authoring: the chain, from its PreColumn end to its NextColumn end.
    ObjectVector<Ref<Column>> columns;
    float columnSpacing = 1.0f;   // world units between neighbouring columns
    float firstColumnX = 0.0f;    // local x of columns[0]

    // Column heights in the strip node's local space (rest height included), world units.
    std::span<const float> Heights() const { return heights_; }
    // Each column's rise above its rest height (0 everywhere when the strip is at rest).
    std::span<const float> Raises() const { return raises_; }
    uint32_t version() const { return version_; }

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Refresh();
    ObjectVector<float> heights_;   // object memory, as every list of the level
    ObjectVector<float> raises_;
    uint32_t version_ = 0;
};

}  // namespace swell
