// Builds a racer's column strip: a strip node with `columnCount` linked columns spaced along
// x, a `ColumnController` and a `WaveSurface`. The central column sits at the strip node's
// x; give the strip the racer's object as parent and it travels with the racer while the
// columns keep their local x, so the hump stays under the surfer.
#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "racers/ColumnController.h"
#include "racers/WaveSurface.h"

namespace swell {

class GameObject;
class Scene;

struct ColumnStripDef {
    std::string name = "Columns";
    int columnCount = 61;          // odd, so the central column has as many on each side
    float columnSpacing = 1.5f;    // world units
    Vector3 localPosition;         // of the strip node under its parent (y: rest height)
    int Z = 0;                     // lane of the strip; 0 places the level content
};

struct ColumnStrip {
    Ref<GameObject> root;
    Ref<swell::ColumnController> controller;
    Ref<WaveSurface> surface;
};

ColumnStrip CreateColumnStrip(Scene& scene, GameObject* parent, const ColumnStripDef& def = {});

}  // namespace swell
