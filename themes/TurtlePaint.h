// One complete look of a turtle prop: materials in the order of the prop renderer's slots.
// Authoring menu entry "Create Turtle Paint", default file name "TurtelPaint".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"

namespace swell {

struct TurtlePaint {
    static constexpr const char* kMenuEntry = "Create Turtle Paint";
    static constexpr const char* kDefaultFileName = "TurtelPaint";

    std::string name;                    // for authoring: which look this is
    std::vector<MaterialPtr> materials;  // slot order of the prop renderer
};

}  // namespace swell
