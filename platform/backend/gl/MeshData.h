// A mesh on the CPU side: triangles with per-vertex normals and an optional per-vertex
// colour that multiplies the material colours (values above 1 brighten). Counter-clockwise
// triangles face the viewer. Built by the primitives, the mesh text loader and the wave strip.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backend/gl/GlMath.h"

namespace swell::gl {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;     // one per position
    std::vector<Color> colors;     // empty, or one per position (empty reads as white)
    std::vector<uint32_t> indices; // three per triangle

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Area-weighted smooth normals from the triangles (replaces `normals`).
void ComputeSmoothNormals(MeshData& mesh);
// Appends `part` transformed by `transform`, its normals rotated along (no shear expected).
void AppendMesh(MeshData& into, const MeshData& part, const Mat4& transform, Color tint = {});
// Axis-aligned bounds of the positions; both zero for an empty mesh.
void ComputeBounds(const MeshData& mesh, Vec3& min, Vec3& max);

}  // namespace swell::gl
