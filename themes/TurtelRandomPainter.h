// Gives a turtle prop one random look on its first frame, on its renderer's own material list,
// so no other prop changes. A reused pooled prop keeps the look it got first.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectMemory.h"
#include "themes/TurtlePaint.h"

namespace swell {

class TurtelRandomPainter final : public Behaviour<TurtelRandomPainter> {
public:
    ObjectVector<std::shared_ptr<const TurtlePaint>> paints;   // the looks to choose from (object memory)

    void OnStart() override;
};

}  // namespace swell
