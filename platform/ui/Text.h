// A text label.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace swell {

enum class TextAlign { Left, Center, Right };

class Text final : public Behaviour<Text> {
public:
    ObjectString text;   // object memory: a reloaded level's labels reuse the last level's blocks
    float fontSize = 40;   // reference pixels
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool outline = true;   // dark outline for text over the 3D view
};

}  // namespace swell
