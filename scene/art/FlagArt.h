// The racers' name-tag flags: small country flags drawn from rectangles and the circle and
// star shapes, simplified so they read at name-tag size, each a 3:2 picture centred in its
// image with a thin dark edge (which keeps white flags visible on white).
#pragma once
#include <string_view>

#include "platform/ui/SpriteId.h"
#include "platform/ui/SpriteRegistry.h"

namespace swell {

// The flag the AI config names ("flag_us", "flag_br", ...); any other name is the neutral
// grey flag.
SpriteId FlagSprite(std::string_view name);

// Registers every flag; the circle and star shapes of UiArt must be registered first.
void RegisterFlagArt(SpriteRegistry& registry);

}  // namespace swell
