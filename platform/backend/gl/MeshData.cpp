/*
 * Works on triangle meshes in CPU memory: derives smooth normals, merges one transformed mesh into
 * another, and measures bounds. The functions keep no state and change only their output
 * arguments. Indices are used unchecked, so they must already be below the vertex count.
 */
#include "platform/backend/gl/MeshData.h"

#include <algorithm>
#include <cmath>

namespace swell::gl {

void ComputeSmoothNormals(MeshData& mesh) {
    // Starts from zero because each triangle adds its unnormalised cross product to its three
    // corners, which is what gives larger triangles more weight.
    mesh.normals.assign(mesh.positions.size(), Vec3{});
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        Vec3 n = Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);   // |n| = 2 * area
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    // Scaled to its largest component first: the length of a sum of large (finite) triangles
    // overflows and would give a zero normal, which the mesh text format refuses.
    for (Vec3& n : mesh.normals) {
        const float largest = std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)});
        // A component of 1e20 would square to 1e40, past float's range of about 3.4e38. A vertex
        // that no triangle uses, or whose triangles cancel out, sums to zero and gets straight up.
        n = std::isfinite(largest) && largest > 0.0f ? Normalize(n * (1.0f / largest)) : Vec3{0, 1, 0};
    }
}

// `into` and `part` must be different meshes, since the loop grows one while reading the other.
void AppendMesh(MeshData& into, const MeshData& part, const Mat4& transform, Color tint) {
    const uint32_t base = static_cast<uint32_t>(into.positions.size());
    const bool anyColor = !into.colors.empty() || !part.colors.empty() || tint.r != 1.0f || tint.g != 1.0f ||
                          tint.b != 1.0f || tint.a != 1.0f;
    // Earlier vertices had no colours, so they are filled in first; otherwise the new colours
    // would land on the wrong vertices.
    if (anyColor && into.colors.size() < base) into.colors.resize(base, Color{});
    // Normals go through the inverse-transpose; for rotation * scale that is rotation * (n / scale^2).
    Vec3 s2{0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        float l2 = transform(0, c) * transform(0, c) + transform(1, c) * transform(1, c) + transform(2, c) * transform(2, c);
        (&s2.x)[c] = l2 > 0.0f ? l2 : 1.0f;
    }
    for (size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(TransformPoint(transform, part.positions[i]));
        Vec3 n = i < part.normals.size() ? part.normals[i] : Vec3{0, 1, 0};
        // Scaling x by 2 turns normal (1, 1, 0) into (0.25, 1, 0) here and (0.5, 1, 0) after the
        // matrix, which is still perpendicular to the stretched surface.
        n = {n.x / s2.x, n.y / s2.y, n.z / s2.z};
        Vec3 rn{transform(0, 0) * n.x + transform(0, 1) * n.y + transform(0, 2) * n.z,
                transform(1, 0) * n.x + transform(1, 1) * n.y + transform(1, 2) * n.z,
                transform(2, 0) * n.x + transform(2, 1) * n.y + transform(2, 2) * n.z};
        into.normals.push_back(Normalize(rn));
        if (anyColor) {
            Color c = i < part.colors.size() ? part.colors[i] : Color{};
            into.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        }
    }
    // The part's indices count from its own first vertex, so they shift by the number of vertices
    // already present.
    for (uint32_t idx : part.indices) into.indices.push_back(base + idx);
}

void ComputeBounds(const MeshData& mesh, Vec3& min, Vec3& max) {
    if (mesh.positions.empty()) {
        min = max = Vec3{};
        return;
    }
    min = max = mesh.positions[0];
    for (const Vec3& p : mesh.positions) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

}  // namespace swell::gl
