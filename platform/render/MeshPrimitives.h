// Procedural meshes, each centred on the origin with y up and symmetric in z, plus the tools
// that build meshes out of parts. Sizes are in world units (metres).
#pragma once
#include <functional>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace swell {

// Flat-shaded box.
Mesh MakeBox(Vector3 size = {1.0f, 1.0f, 1.0f});
// Smooth UV sphere.
Mesh MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Upright cylinder from y = -height/2 to +height/2: smooth side, flat caps.
Mesh MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Upright cone: base at y = -height/2, apex at +height/2.
Mesh MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Upright capsule of total height `height` (at least 2 * radius).
Mesh MakeCapsule(float radius = 0.25f, float height = 1.0f, int segments = 16, int capRings = 6);
// Grid in the xz plane facing +y, `cellsX` by `cellsZ` quads.
Mesh MakeGrid(float sizeX = 1.0f, float sizeZ = 1.0f, int cellsX = 1, int cellsZ = 1);
// Torus whose ring lies in the xy plane (it faces a camera looking along z), like a coin.
Mesh MakeTorus(float majorRadius = 0.5f, float minorRadius = 0.18f, int majorSegments = 24, int minorSegments = 12);

// Appends a grid of (rows + 1) x (cols + 1) vertices from `at(row, col, position, normal)`.
// Quads face along cross(column direction, row direction): outwards when rows climb and
// columns turn counter-clockwise seen from above.
void AppendSurface(Mesh& m, int rows, int cols, const std::function<void(int, int, Vector3&, Vector3&)>& at);
// Area-weighted smooth normals from the triangles (replaces `normals`).
void ComputeSmoothNormals(Mesh& mesh);
// Appends `part` transformed by `transform`, its normals rotated along (no shear expected),
// its colours times `tint`. Parts are not kept: the result is one part more of `into`'s last.
void AppendMesh(Mesh& into, const Mesh& part, const Matrix4x4& transform, Color tint = Color::White());
// Closes the part that runs from the end of the previous part to the end of the index list.
void EndSubMesh(Mesh& mesh);
// Axis-aligned bounds of the positions; both zero for an empty mesh.
void ComputeBounds(const Mesh& mesh, Vector3& min, Vector3& max);

}  // namespace swell
