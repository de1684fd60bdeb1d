// Straightens a coin's node once, on its first frame (world rotation back to identity).
#pragma once
#include "platform/core/Component.h"

namespace swell {

class RotateMoney final : public Behaviour<RotateMoney> {
public:
    void OnStart() override;
};

}  // namespace swell
