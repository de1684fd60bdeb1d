// The game's UI pictures: the ids its images name them by, and their drawings, which
// RegisterUiArt hands to the backend through the engine's sprite registry. Every front end
// registers them once at start (GameSession does); the plain rectangle needs no picture.
#pragma once
#include "platform/ui/SpriteId.h"
#include "platform/ui/SpriteRegistry.h"

namespace swell {

struct UiArt {
    static constexpr SpriteId Rounded{1};   // a rectangle with corners of 0.3 of its shorter side
    static constexpr SpriteId Circle{2};
    static constexpr SpriteId Ring{3};
    static constexpr SpriteId Star{4};
    static constexpr SpriteId Crown{5};     // gold, with a red and a blue jewel
    static constexpr SpriteId Coin{6};      // rim, face and star in golds
    static constexpr SpriteId Hand{7};      // a pointing hand
    static constexpr SpriteId Play{8};      // a triangle pointing right
    static constexpr SpriteId AdVideo{9};   // a screen with a play triangle cut out
    static constexpr SpriteId Lock{10};
    static constexpr SpriteId Check{11};
    static constexpr SpriteId Cross{12};
};

// Registers every UI picture of the game, the name-tag flags (scene/art/FlagArt.h) too.
void RegisterUiArt(SpriteRegistry& registry);

}  // namespace swell
