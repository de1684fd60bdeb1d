// A computer racer's name tag: on its first frame it puts a random flag of `configAI` on the
// image of its own object and a random name into the first text label of its object or its
// children. The two draws are independent.
#pragma once
#include <memory>

#include "menus/AiConfig.h"
#include "platform/core/Component.h"

namespace swell {

class AiNames final : public Behaviour<AiNames> {
public:
    std::shared_ptr<const AiConfig> configAI;   // authoring data
    void OnStart() override;
};

}  // namespace swell
