/*
 * Builds indexed triangle meshes from formulas. Most shapes hand AddSurface a small function that
 * gives a position and normal for a row and column; it stores the vertices and joins them with
 * quads, and AddDisc appends flat ends to the same mesh. The box places its own corners, and the
 * surfer's body is assembled from scaled copies of a capsule and a ball. A new formula must keep
 * the row and column directions AddSurface expects, or its faces turn inside out.
 */
#include "platform/backend/gl/Primitives.h"

#include <algorithm>
#include <cmath>

namespace swell::gl {
namespace {
constexpr float kPi = 3.14159265358979f;

uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    return static_cast<uint32_t>(m.positions.size() - 1);
}
void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {   // a b c d counter-clockwise
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}
// A grid of (rows + 1) x (cols + 1) vertices from `at(row, col)`. Quads are wound so the
// surface faces along cross(column direction, row direction): outwards when rows climb and
// columns turn counter-clockwise seen from above.
template <typename At>
void AddSurface(MeshData& m, int rows, int cols, At at) {
    // Taken before any vertex is added, so the indices stay right when the mesh already holds
    // other parts.
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    // Both ends are included: on a closed shape the last column repeats the first one's positions,
    // so no index has to wrap.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            Vec3 p, n;
            at(r, c, p, n);
            AddVertex(m, p, n);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // With 24 columns a row holds 25 vertices, so the quad at row 1, column 2 joins base +
            // 27, 28, 53 and 52.
            uint32_t i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i1 + (cols + 1), i3 = i0 + (cols + 1);
            AddQuad(m, i0, i1, i2, i3);
        }
}
// A fan with its own vertices, whose straight up or down normals keep a hard edge against the
// side. The rim runs counter-clockwise seen from above, so a downward disc swaps the last two
// indices.
void AddDisc(MeshData& m, float y, float radius, int segments, bool up) {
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
}  // namespace

MeshData MakeBox(Vec3 size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    struct Face { Vec3 n, u, v; };
    // In each row u cross v equals n, which makes the corner order below counter-clockwise from
    // outside. Four separate vertices per face keep the normals flat.
    const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        auto corner = [&](float su, float sv) {
            Vec3 p = f.n + f.u * su + f.v * sv;
            return AddVertex(m, {p.x * h.x, p.y * h.y, p.z * h.z}, f.n);
        };
        uint32_t a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
        AddQuad(m, a, b, c, d);
    }
    return m;
}

MeshData MakeSphere(float radius, int segments, int rings) {
    MeshData m;
    AddSurface(m, rings, segments, [&](int r, int c, Vec3& p, Vec3& n) {
        // Rows climb from the bottom pole to the top: with 16 rings, row 8 is the equator. A pole
        // row collapses to one point but keeps a vertex per column.
        float phi = -kPi / 2 + kPi * r / rings, theta = 2 * kPi * c / segments;
        n = {std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta)};
        p = n * radius;
    });
    return m;
}

MeshData MakeCylinder(float radius, float height, int segments) {
    MeshData m;
    AddSurface(m, 1, segments, [&](int r, int c, Vec3& p, Vec3& n) {
        float theta = 2 * kPi * c / segments;
        n = {std::cos(theta), 0, -std::sin(theta)};
        p = {n.x * radius, (r ? 0.5f : -0.5f) * height, n.z * radius};
    });
    AddDisc(m, 0.5f * height, radius, segments, true);
    AddDisc(m, -0.5f * height, radius, segments, false);
    return m;
}

MeshData MakeCone(float radius, float height, int segments) {
    MeshData m;
    // Tilts the normal until it is square to the side: with radius 0.5 and height 1 it rises 0.5
    // per unit outwards. Height must not be zero.
    const float slope = radius / height;
    AddSurface(m, 1, segments, [&](int r, int c, Vec3& p, Vec3& n) {
        float theta = 2 * kPi * (c + (r ? 0.5f : 0.0f)) / segments;   // apex vertices sit between base ones
        n = Normalize({std::cos(theta), slope, -std::sin(theta)});
        float rr = r ? 0.0f : radius;
        p = {std::cos(theta) * rr, (r ? 0.5f : -0.5f) * height, -std::sin(theta) * rr};
    });
    AddDisc(m, -0.5f * height, radius, segments, false);
    return m;
}

MeshData MakeCapsule(float radius, float height, int segments, int capRings) {
    MeshData m;
    // From the centre to each cap's centre: height 1 and radius 0.25 give 0.25. A height below
    // twice the radius gives 0, which leaves a sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int rings = capRings * 2 + 1;   // the middle ring band is the straight part
    AddSurface(m, rings, segments, [&](int r, int c, Vec3& p, Vec3& n) {
        // With 6 cap rings, rows 6 and 7 both become 6 (angle 0), one at -half and one at +half,
        // and row 13 becomes 12, the top pole.
        int capRow = r <= capRings ? r : r - 1;   // rows capRings and capRings + 1 share the equator
        float phi = -kPi / 2 + kPi * capRow / (2 * capRings), theta = 2 * kPi * c / segments;
        n = {std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta)};
        p = n * radius + Vec3{0, r <= capRings ? -half : half, 0};
    });
    return m;
}

MeshData MakeGrid(float sizeX, float sizeZ, int cellsX, int cellsZ) {
    MeshData m;
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    AddSurface(m, cellsZ, cellsX, [&](int r, int c, Vec3& p, Vec3& n) {
        p = {sizeX * (static_cast<float>(c) / cellsX - 0.5f), 0, sizeZ * (0.5f - static_cast<float>(r) / cellsZ)};
        n = {0, 1, 0};
    });
    return m;
}

MeshData MakeTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    MeshData m;
    AddSurface(m, minorSegments, majorSegments, [&](int r, int c, Vec3& p, Vec3& n) {
        float u = 2 * kPi * c / majorSegments, v = 2 * kPi * r / minorSegments;
        Vec3 ring{std::cos(u), std::sin(u), 0};
        n = ring * std::cos(v) + Vec3{0, 0, std::sin(v)};
        p = ring * majorRadius + n * minorRadius;
    });
    return m;
}

MeshData MakeSurfboard(const SurfboardDef& def) {
    MeshData m;
    const int stations = std::max(def.stations, 4), seg = std::max(def.ringSegments, 6);
    AddSurface(m, stations, seg, [&](int r, int c, Vec3& p, Vec3&) {
        float u = static_cast<float>(r) / stations;   // 0 at the tail, 1 at the nose
        // sin(pi) comes out a hair below zero, and pow of a negative is NaN: clamp.
        float halfWidth = 0.5f * def.width * std::pow(std::max(std::sin(kPi * std::pow(u, 0.8f)), 0.0f), 0.55f);
        // The thickest slice is at u = 0.5, while the 0.8 power above puts the widest nearer the
        // tail, at about 0.42.
        float halfThick = 0.5f * def.thickness * std::pow(std::max(std::sin(kPi * u), 0.0f), 0.4f);
        float a = 2 * kPi * c / seg, ca = std::cos(a), sa = std::sin(a);
        // Flatten deck and bottom: a superellipse section instead of an ellipse.
        float sy = (sa < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(sa), 0.45f);
        float sz = (ca < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(ca), 0.8f);
        // The fourth power keeps the lift near the nose: mid-length gets a sixteenth of it. The
        // minus on z keeps the faces outwards.
        p = {def.length * (u - 0.5f), def.noseRocker * std::pow(u, 4.0f) + halfThick * sy, -halfWidth * sz};
    });
    // The callback writes no normals, so this has to follow once positions and indices are
    // complete.
    ComputeSmoothNormals(m);
    return m;
}

MeshData MakeSurferBody() {
    MeshData m;
    // The limb spans y from -1 to 1 and is 1 wide, so scale.y is half a part's length and scale.x
    // its full width: the neck, at y = 0.8 with scale.y 0.1, tops out at 0.9.
    const MeshData limb = MakeCapsule(0.5f, 2.0f, 10, 3), ball = MakeSphere(0.5f, 12, 8);
    struct Part { const MeshData* mesh; Vec3 at, euler, scale; };
    const Part parts[] = {
        {&limb, {-0.2f, -0.6f, 0}, {0, 0, -12}, {0.22f, 0.48f, 0.22f}},     // legs, apart along the board
        {&limb, {0.2f, -0.6f, 0}, {0, 0, 12}, {0.22f, 0.48f, 0.22f}},
        {&ball, {0, -0.12f, 0}, {}, {0.5f, 0.34f, 0.34f}},                 // hips
        {&limb, {0.03f, 0.32f, 0}, {0, 0, -8}, {0.4f, 0.38f, 0.3f}},        // torso
        {&limb, {-0.42f, 0.5f, 0}, {0, 0, 70}, {0.14f, 0.33f, 0.14f}},      // arms out for balance
        {&limb, {0.46f, 0.42f, 0}, {0, 0, -62}, {0.14f, 0.33f, 0.14f}},
        {&ball, {-0.7f, 0.6f, 0}, {}, {0.16f, 0.16f, 0.16f}},               // hands
        {&ball, {0.74f, 0.27f, 0}, {}, {0.16f, 0.16f, 0.16f}},
        {&limb, {0.05f, 0.8f, 0}, {}, {0.14f, 0.1f, 0.14f}},                // neck
    };
    for (const Part& p : parts) AppendMesh(m, *p.mesh, Trs(p.at, p.euler, p.scale));
    return m;
}

}  // namespace swell::gl
