#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/math/Matrix4x4.h"
#include "platform/render/MeshPrimitives.h"
#include "scene/art/ArtMeshes.h"

namespace swell {
namespace {

float Length(Vector3 v) { return v.Length(); }
Vector3 Cross(Vector3 a, Vector3 b) { return Vector3::Cross(a, b); }
float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

// Every triangle must face outwards: its winding agrees with its vertex normals, and for
// these shapes (star-shaped around the origin) points away from the centre. A flipped
// winding would be culled and the object would show its inside.
TEST(Primitives, TrianglesFaceOutwardAndNormalsAreUnit) {
    struct Case {
        const char* name;
        Mesh mesh;
    };
    const auto cases = std::to_array<Case>({
        {"box", MakeBox({2, 1, 0.5f})},
        {"sphere", MakeSphere(0.7f, 16, 10)},
        {"cylinder", MakeCylinder(0.5f, 2.0f, 12)},
        {"cone", MakeCone(0.5f, 1.0f, 12)},
        {"capsule", MakeCapsule(0.3f, 1.4f, 12, 4)},
        {"torus", MakeTorus(0.5f, 0.15f, 16, 8)},
        {"surfboard", *GetArtMeshes().surfboard},
        {"grid", MakeGrid(4, 2, 4, 2)},
    });
    for (const Case& c : cases) {
        const Mesh& m = c.mesh;
        ASSERT_GT(m.TriangleCount(), 0u) << c.name;
        ASSERT_EQ(m.normals.size(), m.positions.size()) << c.name;
        for (const Vector3& p : m.positions) ASSERT_TRUE(std::isfinite(p.x + p.y + p.z)) << c.name;
        for (const Vector3& n : m.normals) ASSERT_NEAR(Length(n), 1.0f, 1e-4f) << c.name;
        int facingIn = 0, againstNormals = 0, counted = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            ASSERT_LT(m.indices[t + 2], m.positions.size()) << c.name;
            Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], d = m.positions[m.indices[t + 2]];
            Vector3 face = Cross(b - a, d - a);
            if (Length(face) < 1e-7f) continue;   // collapsed at a pole or a tip
            ++counted;
            Vector3 centre = (a + b + d) * (1.0f / 3.0f);
            Vector3 avgNormal = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            if (Dot(face, avgNormal) <= 0) ++againstNormals;
            // The torus tube and the grid have no single centre; judge them by the normals only.
            if (std::string(c.name) != "torus" && std::string(c.name) != "grid" && Dot(face, centre) < 0) ++facingIn;
        }
        EXPECT_GT(counted, 0) << c.name;
        EXPECT_EQ(againstNormals, 0) << c.name;
        EXPECT_EQ(facingIn, 0) << c.name;
    }
}

TEST(Primitives, TorusRingFacesTheCameraAndSurfboardNoseIsAtPlusX) {
    Vector3 lo, hi;
    ComputeBounds(MakeTorus(0.5f, 0.1f), lo, hi);
    EXPECT_NEAR(hi.x, 0.6f, 1e-3f);
    EXPECT_NEAR(hi.y, 0.6f, 1e-3f);
    EXPECT_NEAR(hi.z, 0.1f, 1e-3f);   // thin along z: a coin seen face-on from +z

    const Mesh& board = *GetArtMeshes().surfboard;
    ComputeBounds(board, lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 2.0f, 1e-3f);
    float noseY = -1e9f, tailY = -1e9f;
    for (const Vector3& p : board.positions) {
        if (p.x > 0.9f) noseY = std::max(noseY, p.y);
        if (p.x < -0.9f) tailY = std::max(tailY, p.y);
    }
    EXPECT_GT(noseY, tailY + 0.1f);   // the rocker lifts the nose
}

// A prop's parts are what its material slots paint: each triangle in exactly one part, and
// the turtle's skin part is its head and flippers, not its shell.
TEST(Primitives, PaintedPropsSplitEveryTriangleIntoTheirTwoParts) {
    for (const auto* mesh : {GetArtMeshes().turtle.get(), GetArtMeshes().canopy.get()}) {
        ASSERT_EQ(mesh->SubMeshCount(), 2u) << mesh->name;
        const SubMesh a = mesh->GetSubMesh(0), b = mesh->GetSubMesh(1);
        EXPECT_EQ(a.firstIndex, 0u) << mesh->name;
        EXPECT_EQ(b.firstIndex, a.indexCount) << mesh->name;
        EXPECT_EQ(b.firstIndex + b.indexCount, mesh->indices.size()) << mesh->name;
        EXPECT_GT(a.indexCount, 0u) << mesh->name;
        EXPECT_GT(b.indexCount, 0u) << mesh->name;
    }
    const Mesh& turtle = *GetArtMeshes().turtle;
    const SubMesh skin = turtle.GetSubMesh(1);
    float skinMaxX = -1e9f;
    for (uint32_t i = skin.firstIndex; i < skin.firstIndex + skin.indexCount; ++i)
        skinMaxX = std::max(skinMaxX, turtle.positions[turtle.indices[i]].x);
    EXPECT_GT(skinMaxX, 0.6f) << "the head sticks out in front of the shell (radius 0.5)";
}

TEST(Primitives, AppendMeshTransformsPositionsNormalsAndTint) {
    Mesh merged;
    AppendMesh(merged, MakeBox(), Matrix4x4::TRS(Vector3{5, 0, 0}, Vector3{0, 0, 90}, Vector3{1, 2, 1}), Color{1, 0, 0, 1});
    AppendMesh(merged, MakeBox(), Matrix4x4{});
    ASSERT_EQ(merged.VertexCount(), 48u);
    ASSERT_EQ(merged.colors.size(), 48u);
    EXPECT_EQ(merged.colors[0].g, 0.0f);
    EXPECT_EQ(merged.colors[47].g, 1.0f);   // the untinted part reads white
    EXPECT_EQ(merged.indices[36], 24u);     // second part's indices are rebased
    Vector3 lo, hi;
    ComputeBounds(merged, lo, hi);
    EXPECT_NEAR(hi.x, 6.0f, 1e-4f);   // y scale 2, then turned onto x: 4.0..6.0
    for (const Vector3& n : merged.normals) EXPECT_NEAR(Length(n), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace swell
