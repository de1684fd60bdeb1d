// A computer racer's name tag: on its first frame it puts a random flag of `configAI` on the
// image of its own object (the picture `flagSprite` gives for the flag's name) and a random
// name into the first text label of its object or its children. The two draws are
// independent.
#pragma once
#include <memory>
#include <string_view>

#include "menus/AiConfig.h"
#include "platform/core/Component.h"
#include "platform/ui/SpriteId.h"

namespace swell {

class AiNames final : public Behaviour<AiNames> {
public:
    std::shared_ptr<const AiConfig> configAI;   // authoring data
    SpriteId (*flagSprite)(std::string_view name) = nullptr;   // the flag pictures, from the scene builder
    void OnStart() override;
};

}  // namespace swell
