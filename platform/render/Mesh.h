// Mesh data shared between renderers. A mesh is either a named procedural primitive the
// backend builds ("box", "sphere", "cylinder", ...) or explicit vertex data. Dynamic
// meshes bump `version` when their data changes so the backend re-uploads.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace swell {

struct Mesh {
    std::string name;                // primitive name, or a label for explicit data
    std::vector<Vector3> positions;  // empty for primitives
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;
    uint32_t version = 0;

    static std::shared_ptr<Mesh> Primitive(std::string primitiveName) {
        auto m = std::make_shared<Mesh>();
        m->name = std::move(primitiveName);
        return m;
    }
    bool IsPrimitive() const { return positions.empty(); }
};

}  // namespace swell
