// Small country flags for the UI ("flag_us", "flag_br", ...: the sprite names the racers'
// name tags use), drawn from rectangles and the circle and star sprites, simplified so they
// read at name-tag size. An unknown code draws a neutral grey flag.
#pragma once
#include <string_view>

#include "platform/backend/gl/UiBatch.h"

namespace swell::gl {

// True when `sprite` names a flag ("flag_" and a code); then it was drawn into `rect`.
bool DrawFlagSprite(UiBatch& ui, std::string_view sprite, Rect rect, Color tint);

}  // namespace swell::gl
