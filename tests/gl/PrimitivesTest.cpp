#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/backend/gl/Primitives.h"

namespace swell::gl {
namespace {

// Every triangle must face outwards: its winding agrees with its vertex normals, and for
// these shapes (star-shaped around the origin) points away from the centre. A flipped
// winding would be culled and the object would show its inside.
TEST(Primitives, TrianglesFaceOutwardAndNormalsAreUnit) {
    struct Case {
        const char* name;
        MeshData mesh;
    };
    const auto cases = std::to_array<Case>({
        {"box", MakeBox({2, 1, 0.5f})},
        {"sphere", MakeSphere(0.7f, 16, 10)},
        {"cylinder", MakeCylinder(0.5f, 2.0f, 12)},
        {"cone", MakeCone(0.5f, 1.0f, 12)},
        {"capsule", MakeCapsule(0.3f, 1.4f, 12, 4)},
        {"torus", MakeTorus(0.5f, 0.15f, 16, 8)},
        {"surfboard", MakeSurfboard()},
        {"grid", MakeGrid(4, 2, 4, 2)},
    });
    for (const Case& c : cases) {
        const MeshData& m = c.mesh;
        ASSERT_GT(m.TriangleCount(), 0u) << c.name;
        ASSERT_EQ(m.normals.size(), m.positions.size()) << c.name;
        for (const Vec3& p : m.positions) ASSERT_TRUE(std::isfinite(p.x + p.y + p.z)) << c.name;
        for (const Vec3& n : m.normals) ASSERT_NEAR(Length(n), 1.0f, 1e-4f) << c.name;
        int facingIn = 0, againstNormals = 0, counted = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            ASSERT_LT(m.indices[t + 2], m.positions.size()) << c.name;
            Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], d = m.positions[m.indices[t + 2]];
            Vec3 face = Cross(b - a, d - a);
            if (Length(face) < 1e-7f) continue;   // collapsed at a pole or a tip
            ++counted;
            Vec3 centre = (a + b + d) * (1.0f / 3.0f);
            Vec3 avgNormal = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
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
    Vec3 lo, hi;
    ComputeBounds(MakeTorus(0.5f, 0.1f), lo, hi);
    EXPECT_NEAR(hi.x, 0.6f, 1e-3f);
    EXPECT_NEAR(hi.y, 0.6f, 1e-3f);
    EXPECT_NEAR(hi.z, 0.1f, 1e-3f);   // thin along z: a coin seen face-on from +z

    MeshData board = MakeSurfboard({.length = 2.0f, .noseRocker = 0.2f});
    ComputeBounds(board, lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 2.0f, 1e-3f);
    float noseY = -1e9f, tailY = -1e9f;
    for (const Vec3& p : board.positions) {
        if (p.x > 0.9f) noseY = std::max(noseY, p.y);
        if (p.x < -0.9f) tailY = std::max(tailY, p.y);
    }
    EXPECT_GT(noseY, tailY + 0.1f);   // the rocker lifts the nose
}

TEST(Primitives, AppendMeshTransformsPositionsNormalsAndTint) {
    MeshData merged;
    AppendMesh(merged, MakeBox(), Trs(Vec3{5, 0, 0}, Vec3{0, 0, 90}, Vec3{1, 2, 1}), Color{1, 0, 0, 1});
    AppendMesh(merged, MakeBox(), Mat4{});
    ASSERT_EQ(merged.VertexCount(), 48u);
    ASSERT_EQ(merged.colors.size(), 48u);
    EXPECT_EQ(merged.colors[0].g, 0.0f);
    EXPECT_EQ(merged.colors[47].g, 1.0f);   // the untinted part reads white
    EXPECT_EQ(merged.indices[36], 24u);     // second part's indices are rebased
    Vec3 lo, hi;
    ComputeBounds(merged, lo, hi);
    EXPECT_NEAR(hi.x, 6.0f, 1e-4f);   // y scale 2, then turned onto x: 4.0..6.0
    for (const Vec3& n : merged.normals) EXPECT_NEAR(Length(n), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace swell::gl
