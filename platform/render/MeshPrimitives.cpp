/*
 * Builds triangle meshes by formula and joins them into larger ones. Curved shapes and the grid
 * give AppendSurface a function from row and column to position and normal; it stores the vertices
 * and links them into quads, and AddDisc closes the ends of the cylinder and cone. For a mesh of
 * several parts, AppendMesh adds the pieces and EndSubMesh follows the last piece of each part.
 * Indices count from the mesh's first vertex, so appending code notes the vertex count before
 * adding any.
 */
#include "platform/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>

namespace swell {
namespace {
constexpr float kPi = 3.14159265358979f;

uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    return static_cast<uint32_t>(m.positions.size() - 1);
}
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {   // a b c d counter-clockwise
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}
// The rim has segments + 1 vertices, the last repeating the first, so triangle s can use first + s
// + 1 without wrapping. Swapping the two rim indices makes a bottom disc face down.
void AddDisc(Mesh& m, float y, float radius, int segments, bool up) {
    uint32_t centre = AddVertex(m, {0, y, 0}, {0, up ? 1.0f : -1.0f, 0});
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        AddVertex(m, {radius * std::cos(a), y, -radius * std::sin(a)}, {0, up ? 1.0f : -1.0f, 0});
    }
    for (int s = 0; s < segments; ++s) {
        if (up)
            m.indices.insert(m.indices.end(), {centre, first + s, first + s + 1});
        else
            m.indices.insert(m.indices.end(), {centre, first + s + 1, first + s});
    }
}
// A vector too short to divide by, or one whose length is NaN, fails the comparison and becomes
// straight up.
Vector3 Unit(Vector3 v) {
    const float l = v.Length();
    return l > 1e-12f ? v / l : Vector3{0, 1, 0};
}
}  // namespace

// The callback runs for both end rows and both end columns. A surface that closes on itself
// therefore stores its seam twice, and no index has to wrap.
void AppendSurface(Mesh& m, int rows, int cols, const std::function<void(int, int, Vector3&, Vector3&)>& at) {
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            Vector3 p, n;
            at(r, c, p, n);
            AddVertex(m, p, n);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // A row holds cols + 1 vertices: with base 0, cols 24, r 1 and c 2 the corners are 27,
            // 28, 53 and 52.
            uint32_t i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i1 + (cols + 1), i3 = i0 + (cols + 1);
            AddQuad(m, i0, i1, i2, i3);
        }
}

// Each face has four vertices of its own, 24 in all, because a shared corner could hold only one
// normal. In the table u cross v equals n, which makes the corner order below face outwards.
Mesh MakeBox(Vector3 size) {
    Mesh m;
    m.name = "box";
    const Vector3 h = size * 0.5f;
    struct Face { Vector3 n, u, v; };
    const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        auto corner = [&](float su, float sv) {
            Vector3 p = f.n + f.u * su + f.v * sv;
            return AddVertex(m, {p.x * h.x, p.y * h.y, p.z * h.z}, f.n);
        };
        uint32_t a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
        AddQuad(m, a, b, c, d);
    }
    return m;
}

Mesh MakeSphere(float radius, int segments, int rings) {
    Mesh m;
    m.name = "sphere";
    AppendSurface(m, rings, segments, [&](int r, int c, Vector3& p, Vector3& n) {
        // phi climbs from the south pole to the north while theta turns about y: with 16 rings,
        // row 4 lies at -45 degrees.
        float phi = -kPi / 2 + kPi * r / rings, theta = 2 * kPi * c / segments;
        n = {std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta)};
        p = n * radius;
    });
    return m;
}

Mesh MakeCylinder(float radius, float height, int segments) {
    Mesh m;
    m.name = "cylinder";
    AppendSurface(m, 1, segments, [&](int r, int c, Vector3& p, Vector3& n) {
        float theta = 2 * kPi * c / segments;
        n = {std::cos(theta), 0, -std::sin(theta)};
        p = {n.x * radius, (r ? 0.5f : -0.5f) * height, n.z * radius};
    });
    AddDisc(m, 0.5f * height, radius, segments, true);
    AddDisc(m, -0.5f * height, radius, segments, false);
    return m;
}

Mesh MakeCone(float radius, float height, int segments) {
    Mesh m;
    m.name = "cone";
    // Tilts the normal square to the side, whose direction (-radius, height) has a zero dot
    // product with (1, radius / height). Radius 0.5 and height 1 give (0.894, 0.447) after Unit.
    // The height must not be zero.
    const float slope = radius / height;
    AppendSurface(m, 1, segments, [&](int r, int c, Vector3& p, Vector3& n) {
        float theta = 2 * kPi * (c + (r ? 0.5f : 0.0f)) / segments;   // apex vertices sit between base ones
        n = Unit({std::cos(theta), slope, -std::sin(theta)});
        float rr = r ? 0.0f : radius;
        p = {std::cos(theta) * rr, (r ? 0.5f : -0.5f) * height, -std::sin(theta) * rr};
    });
    AddDisc(m, -0.5f * height, radius, segments, false);
    return m;
}

Mesh MakeCapsule(float radius, float height, int segments, int capRings) {
    Mesh m;
    m.name = "capsule";
    // Half the length of the straight part: radius 0.25 and height 1 give 0.25. A height under
    // twice the radius gives 0, which leaves a sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int rings = capRings * 2 + 1;   // the middle ring band is the straight part
    AppendSurface(m, rings, segments, [&](int r, int c, Vector3& p, Vector3& n) {
        // With 6 cap rings, rows 6 and 7 both become cap row 6, where phi is 0. One is moved down
        // by half and the other up, and the band between them is the wall.
        int capRow = r <= capRings ? r : r - 1;   // rows capRings and capRings + 1 share the equator
        float phi = -kPi / 2 + kPi * capRow / (2 * capRings), theta = 2 * kPi * c / segments;
        n = {std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta)};
        p = n * radius + Vector3{0, r <= capRings ? -half : half, 0};
    });
    return m;
}

Mesh MakeGrid(float sizeX, float sizeZ, int cellsX, int cellsZ) {
    Mesh m;
    m.name = "plane";
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    AppendSurface(m, cellsZ, cellsX, [&](int r, int c, Vector3& p, Vector3& n) {
        // z falls as rows rise, which turns the quads towards +y. With sizeZ 10 and 2 cells the
        // rows lie at 5, 0 and -5.
        p = {sizeX * (static_cast<float>(c) / cellsX - 0.5f), 0, sizeZ * (0.5f - static_cast<float>(r) / cellsZ)};
        n = {0, 1, 0};
    });
    return m;
}

Mesh MakeTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    Mesh m;
    m.name = "torus";
    AppendSurface(m, minorSegments, majorSegments, [&](int r, int c, Vector3& p, Vector3& n) {
        float u = 2 * kPi * c / majorSegments, v = 2 * kPi * r / minorSegments;
        Vector3 ring{std::cos(u), std::sin(u), 0};
        n = ring * std::cos(v) + Vector3{0, 0, std::sin(v)};
        p = ring * majorRadius + n * minorRadius;
    });
    return m;
}

void ComputeSmoothNormals(Mesh& mesh) {
    mesh.normals.assign(mesh.positions.size(), Vector3{});
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // |n| = 2 * area
        Vector3 n = Vector3::Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // Added at full length, so a larger triangle pulls the normal harder. Sums are kept per
        // index: vertices that merely repeat a position, as along a seam, are not blended.
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    // Scaled to its largest component first: the length of a sum of large (finite) triangles
    // overflows and would give a zero normal, which the mesh text format refuses.
    for (Vector3& n : mesh.normals) {
        const float largest = std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)});
        n = std::isfinite(largest) && largest > 0.0f ? Unit(n * (1.0f / largest)) : Vector3{0, 1, 0};
    }
}

void AppendMesh(Mesh& into, const Mesh& part, const Matrix4x4& transform, Color tint) {
    const uint32_t base = static_cast<uint32_t>(into.positions.size());
    const bool anyColor = !into.colors.empty() || !part.colors.empty() || tint != Color::White();
    // Colours must stay one per position, so once any piece has colour or a tint, the vertices
    // already there are filled in as white.
    if (anyColor && into.colors.size() < base) into.colors.resize(base, Color::White());
    // Normals go through the inverse-transpose; for rotation * scale that is rotation * (n / scale^2).
    Vector3 s2{0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        // Squared length of each column, which is the squared scale of that axis. With x scaled by
        // 2, normal (0.707, 0.707, 0) is divided to (0.177, 0.707, 0), transformed to (0.354,
        // 0.707, 0) and ends as (0.447, 0.894, 0). A zero column counts as 1 to avoid dividing by
        // zero.
        float l2 = transform(0, c) * transform(0, c) + transform(1, c) * transform(1, c) + transform(2, c) * transform(2, c);
        (&s2.x)[c] = l2 > 0.0f ? l2 : 1.0f;
    }
    for (size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(transform.MultiplyPoint(part.positions[i]));
        Vector3 n = i < part.normals.size() ? part.normals[i] : Vector3{0, 1, 0};
        n = {n.x / s2.x, n.y / s2.y, n.z / s2.z};
        Vector3 rn{transform(0, 0) * n.x + transform(0, 1) * n.y + transform(0, 2) * n.z,
                   transform(1, 0) * n.x + transform(1, 1) * n.y + transform(1, 2) * n.z,
                   transform(2, 0) * n.x + transform(2, 1) * n.y + transform(2, 2) * n.z};
        into.normals.push_back(Unit(rn));
        if (anyColor) {
            Color c = i < part.colors.size() ? part.colors[i] : Color::White();
            into.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        }
    }
    for (uint32_t idx : part.indices) into.indices.push_back(base + idx);
}

// Call it after a part's indices are in. Closing at 36 indices and again at 108 gives {0, 36} and
// {36, 72}; a call with nothing added in between records an empty part.
void EndSubMesh(Mesh& mesh) {
    const uint32_t first = mesh.subMeshes.empty() ? 0 : mesh.subMeshes.back().firstIndex + mesh.subMeshes.back().indexCount;
    mesh.subMeshes.push_back({first, uint32_t(mesh.indices.size()) - first});
}

void ComputeBounds(const Mesh& mesh, Vector3& min, Vector3& max) {
    if (mesh.positions.empty()) {
        min = max = Vector3{};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    min = max = mesh.positions[0];
    for (const Vector3& p : mesh.positions) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

}  // namespace swell
