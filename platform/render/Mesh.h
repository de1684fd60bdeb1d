// Mesh data shared between renderers: triangles with per-vertex normals, an optional
// per-vertex colour that multiplies the material colours (values above 1 brighten), and the
// mesh's parts. Part i is a run of the index list drawn with the renderer's material slot i,
// so one object can wear several materials (a turtle's shell and skin). Counter-clockwise
// triangles, seen in the scene's own (left-handed) space, face the viewer.
// Meshes are shared by pointer: every renderer pointing at one mesh is drawn in one batch per
// part and material kind. Whoever changes a mesh's data after it was first drawn bumps
// `version` so the backend uploads it again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace swell {

struct SubMesh {
    uint32_t firstIndex = 0;   // into `indices`, a multiple of 3
    uint32_t indexCount = 0;
};

struct Mesh {
    std::string name;                // a label for logs and tools
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;    // one per position, or empty (the backend computes smooth ones)
    std::vector<Color> colors;       // empty (white), or one per position
    std::vector<uint32_t> indices;   // three per triangle
    std::vector<SubMesh> subMeshes;  // the parts; empty: one part of every index
    uint32_t version = 0;
    // A cheaper stand-in drawn while the mesh covers fewer than `coarseBelowPixels` pixels of
    // radius on screen (coins and far buoys need no fine sphere).
    std::shared_ptr<const Mesh> coarse;
    float coarseBelowPixels = 0;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(size_t i) const {
        if (subMeshes.empty()) return {0, uint32_t(indices.size())};
        return i < subMeshes.size() ? subMeshes[i] : SubMesh{};
    }
};

}  // namespace swell
