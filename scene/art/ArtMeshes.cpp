#include "scene/art/ArtMeshes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshPrimitives.h"

namespace swell {
namespace {

constexpr float kPi = 3.14159265358979f;
// Spheres whose on-screen radius is under this many pixels draw the coarse sphere.
constexpr float kCoarseSpherePixels = 24.0f;

std::shared_ptr<Mesh> Share(Mesh m) { return std::make_shared<Mesh>(std::move(m)); }

struct SurfboardDef {
    float length = 2.0f;       // along x, nose at +x
    float width = 0.55f;       // along z
    float thickness = 0.09f;   // along y
    float noseRocker = 0.12f;  // how far the nose lifts
    int stations = 24;         // slices along the length
    int ringSegments = 16;     // points around each slice
};

// A board: blunt rounded tail, narrower lifted nose, flattish deck and bottom.
Mesh MakeSurfboard(const SurfboardDef& def) {
    Mesh m;
    m.name = "surfboard";
    const int stations = std::max(def.stations, 4), seg = std::max(def.ringSegments, 6);
    AppendSurface(m, stations, seg, [&](int r, int c, Vector3& p, Vector3&) {
        float u = static_cast<float>(r) / stations;   // 0 at the tail, 1 at the nose
        // sin(pi) comes out a hair below zero, and pow of a negative is NaN: clamp.
        float halfWidth = 0.5f * def.width * std::pow(std::max(std::sin(kPi * std::pow(u, 0.8f)), 0.0f), 0.55f);
        float halfThick = 0.5f * def.thickness * std::pow(std::max(std::sin(kPi * u), 0.0f), 0.4f);
        float a = 2 * kPi * c / seg, ca = std::cos(a), sa = std::sin(a);
        // Flatten deck and bottom: a superellipse section instead of an ellipse.
        float sy = (sa < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(sa), 0.45f);
        float sz = (ca < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(ca), 0.8f);
        p = {def.length * (u - 0.5f), def.noseRocker * std::pow(u, 4.0f) + halfThick * sy, -halfWidth * sz};
    });
    ComputeSmoothNormals(m);
    return m;
}

// One piece, coloured by one material (a wetsuit).
Mesh MakeSurferBody() {
    Mesh m;
    m.name = "surfer";
    const Mesh limb = MakeCapsule(0.5f, 2.0f, 10, 3), ball = MakeSphere(0.5f, 12, 8);
    struct Part { const Mesh* mesh; Vector3 at, euler, scale; };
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
    for (const Part& p : parts) AppendMesh(m, *p.mesh, Matrix4x4::TRS(p.at, p.euler, p.scale));
    return m;
}

// The turtle's shape in world units around its root, divided by the root's scale (the
// prop's root carries the renderer and is scaled to the shell).
Mesh MakeTurtle(const Mesh& sphere) {
    const Vector3 rootScale{4, 1.5f, 3.4f};
    auto local = [&](Vector3 at, Vector3 size) {
        return Matrix4x4::TRS({at.x / rootScale.x, at.y / rootScale.y, at.z / rootScale.z}, Quaternion::Identity(),
                              {size.x / rootScale.x, size.y / rootScale.y, size.z / rootScale.z});
    };
    Mesh m;
    m.name = "turtle";
    AppendMesh(m, sphere, Matrix4x4{});
    EndSubMesh(m);
    AppendMesh(m, sphere, local({2.4f, 0.1f, 0}, {1.4f, 1.1f, 1.2f}));   // head
    for (int side = -1; side <= 1; side += 2)                              // flippers
        AppendMesh(m, sphere, local({0.9f, -0.2f, side * 1.9f}, {1.6f, 0.3f, 0.8f}));
    EndSubMesh(m);
    return m;
}

// The unit cone's side cut into panels, then its base; even panels and the base are part 0.
Mesh MakeCanopy(int panels, int segmentsPerPanel) {
    const Mesh cone = MakeCone(0.5f, 1.0f, panels * segmentsPerPanel);
    // The cone's side is its first quads (two triangles a segment), the base disc follows.
    const uint32_t sideTriangles = uint32_t(panels * segmentsPerPanel * 2);
    Mesh m = cone;
    m.name = "canopy";
    m.indices.clear();
    for (int part = 0; part < 2; ++part) {
        for (int p = part; p < panels; p += 2)
            for (int s = 0; s < segmentsPerPanel; ++s) {
                const uint32_t t = uint32_t((p * segmentsPerPanel + s) * 2);
                m.indices.insert(m.indices.end(), cone.indices.begin() + t * 3, cone.indices.begin() + (t + 2) * 3);
            }
        if (part == 0) m.indices.insert(m.indices.end(), cone.indices.begin() + sideTriangles * 3, cone.indices.end());
        EndSubMesh(m);
    }
    return m;
}

ArtMeshes Build() {
    ArtMeshes a;
    a.box = Share(MakeBox());
    Mesh sphere = MakeSphere(0.5f, 18, 12);
    sphere.coarse = Share(MakeSphere(0.5f, 10, 7));
    sphere.coarseBelowPixels = kCoarseSpherePixels;
    // No coarse turtle: its two parts would cost two more draws than the few vertices save.
    a.turtle = Share(MakeTurtle(sphere));
    a.sphere = Share(std::move(sphere));
    a.cylinder = Share(MakeCylinder(0.5f, 1.0f, 18));   // 1 tall; scale y for height
    a.cone = Share(MakeCone(0.5f, 1.0f, 18));
    a.capsule = Share(MakeCapsule(0.5f, 2.0f, 14, 4));
    a.plane = Share(MakeGrid(1.0f, 1.0f));   // 1 x 1 in xz, facing up
    a.torus = Share(MakeTorus(0.5f, 0.16f, 24, 10));
    a.surfboard = Share(MakeSurfboard({.length = 2.0f, .width = 0.55f}));
    a.surfer = Share(MakeSurferBody());
    a.canopy = Share(MakeCanopy(6, 3));   // the 18 sides of the plain cone
    return a;
}

}  // namespace

const ArtMeshes& GetArtMeshes() {
    static const ArtMeshes meshes = Build();
    return meshes;
}

}  // namespace swell
