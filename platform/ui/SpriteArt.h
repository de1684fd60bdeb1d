// What a UI picture looks like, as the game hands it to the backend: layers drawn in order
// over the picture's box, each a rectangle or a shape, in its own colour (which the image's
// colour multiplies, so a white image keeps the designed look). The backend knows nothing
// of what the picture shows; it draws these layers.
// - A shape is given by its signed distance over [-1, 1]^2 (y up, negative inside, in half
//   box sizes); the backend samples it once, at its own resolution, when it first draws it.
//   Layers that share a shape (the same pointer) share that sampling.
// - Only the first shape layer takes an outline the drawing asks for.
// - A fill (progress bars, timers) is measured across each layer's own rect.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace swell {

using ShapeDistance = std::function<float(Vector2 p)>;

struct SpriteLayer {
    enum class Kind { Rect, Shape };
    Kind kind = Kind::Rect;
    // Where in the picture's box, in fractions of it (x, y from the top left, y down).
    Rect area{0, 0, 1, 1};
    // True: the layer is a square of area.w box heights centred at (area.x, area.y), so a
    // disc stays round on a box of any shape.
    bool squareByHeight = false;
    Color color = Color::White();
    float cornerRadius = 0;         // Rect: share of its shorter side
    float outline = 0;              // Rect: an inner border this share of its height (at least 1 px); 0: none
    Color outlineColor = Color::Black();
    std::shared_ptr<const ShapeDistance> shape;   // Shape: its distance function

    static SpriteLayer Fill(Rect area, Color color) { return {.area = area, .color = color}; }
    static SpriteLayer ShapeIn(std::shared_ptr<const ShapeDistance> shape, Color color, Rect area = {0, 0, 1, 1}) {
        return {.kind = Kind::Shape, .area = area, .color = color, .shape = std::move(shape)};
    }
};

struct SpriteArt {
    std::string name;    // for messages
    float aspect = 0;    // width / height kept, the picture centred in the image's rect; 0: stretched
    std::vector<SpriteLayer> layers;
};

}  // namespace swell
