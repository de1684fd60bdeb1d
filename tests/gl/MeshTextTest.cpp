/*
 * Exercises the text mesh format from both ends: small texts go through the parser, built meshes
 * go through the writer and back, and files go through the loader. Each parse returns one result
 * holding a success flag, an error text and the mesh, and the tests read the mesh's contents only
 * after the flag says it loaded. Refused input is checked by a part of its message, so wording
 * around that part may change freely. No state is shared between tests, and the only file written
 * is removed by the test that wrote it.
 */
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/backend/gl/MeshText.h"
#include "platform/render/MeshPrimitives.h"

namespace swell::gl {
namespace {

// There are no normal or colour records here, so the parser has to work out the normals and leave
// the colours empty. The comments and the blank line must not count as records.
const char* kQuad = R"(swellmesh 1
# a unit quad facing +z
v 0 0 0
v 1 0 0
v 1 1 0   # trailing comment
v 0 1 0

t 0 1 2
t 0 2 3
)";

TEST(MeshText, ParsesRecordsCommentsAndComputesMissingNormals) {
    MeshTextResult r = ParseMeshText(kQuad);
    ASSERT_TRUE(r.ok) << r.error;
    // The two triangles name six corners but share vertices 0 and 2, so four vertices must come
    // back, not six.
    EXPECT_EQ(r.mesh.VertexCount(), 4u);
    EXPECT_EQ(r.mesh.TriangleCount(), 2u);
    ASSERT_EQ(r.mesh.normals.size(), 4u);
    for (const Vector3& n : r.mesh.normals) EXPECT_NEAR(n.z, 1.0f, 1e-5f);   // counter-clockwise faces +z
    EXPECT_TRUE(r.mesh.colors.empty());
}

TEST(MeshText, RoundTripsAPrimitiveExactly) {
    Mesh box = MakeBox({1.5f, 0.25f, 3.0f});
    // Green is 1.5 on purpose: channels may go above 1, and a clamp on writing or reading would
    // show up below.
    box.colors.assign(box.VertexCount(), Color{0.2f, 1.5f, 0.125f, 1.0f});
    MeshTextResult r = ParseMeshText(FormatMeshText(box));
    ASSERT_TRUE(r.ok) << r.error;
    // Fatal, because the loop below indexes both meshes with one counter.
    ASSERT_EQ(r.mesh.VertexCount(), box.VertexCount());
    EXPECT_EQ(r.mesh.indices, box.indices);
    for (size_t i = 0; i < box.VertexCount(); ++i) {
        // Compared with no tolerance, so the writer has to print enough digits to give back the
        // same float.
        EXPECT_EQ(r.mesh.positions[i].x, box.positions[i].x);
        EXPECT_EQ(r.mesh.positions[i].z, box.positions[i].z);
        EXPECT_NEAR(r.mesh.normals[i].y, box.normals[i].y, 1e-6f);   // box normals are kept, not recomputed
        EXPECT_EQ(r.mesh.colors[i].g, 1.5f);
    }
}

TEST(MeshText, RejectsBadInputWithTheLineAndReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;   // part of the error message
    };
    const std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const auto cases = std::to_array<Case>({
        {"empty", "", "empty mesh text"},
        {"only comments", "# nothing\n\n", "empty mesh text"},
        {"no header", tri + "t 0 1 2\n", "line 1: expected 'swellmesh 1'"},
        {"wrong version", "swellmesh 2\n" + tri + "t 0 1 2\n", "unsupported version '2'"},
        {"unknown record", "swellmesh 1\n" + tri + "f 0 1 2\n", "line 5: unknown record 'f'"},
        {"vertex too short", "swellmesh 1\nv 0 0\n", "line 2: 'v' takes 3 numbers"},
        {"vertex too long", "swellmesh 1\nv 0 0 0 0\n", "line 2: 'v' takes 3 numbers"},
        {"not a number", "swellmesh 1\nv 0 zero 0\n", "not a finite number: 'zero'"},
        {"trailing junk in number", "swellmesh 1\nv 0 1.5x 0\n", "not a finite number: '1.5x'"},
        {"infinite", "swellmesh 1\nv 0 inf 0\n", "not a finite number"},
        {"nan", "swellmesh 1\nv nan 0 0\n", "not a finite number"},
        {"overflow", "swellmesh 1\nv 1e999 0 0\n", "not a finite number"},
        {"index out of range", "swellmesh 1\n" + tri + "t 0 1 3\n", "line 5: vertex index 3 out of range (3 vertices so far)"},
        {"negative index", "swellmesh 1\n" + tri + "t 0 -1 2\n", "not a vertex index: '-1'"},
        {"huge index", "swellmesh 1\n" + tri + "t 0 1 99999999999\n", "not a vertex index"},
        {"triangle too short", "swellmesh 1\n" + tri + "t 0 1\n", "'t' takes 3 vertex indices"},
        {"degenerate", "swellmesh 1\n" + tri + "t 0 1 1\n", "degenerate triangle"},
        {"no triangles", "swellmesh 1\n" + tri, "no triangles"},
        {"normal count", "swellmesh 1\n" + tri + "n 0 0 1\nt 0 1 2\n", "1 normals for 3 vertices"},
        {"colour count", "swellmesh 1\n" + tri + "c 1 1 1\nc 1 1 1\nt 0 1 2\n", "2 colours for 3 vertices"},
        {"zero normal", "swellmesh 1\n" + tri + "n 0 0 0\n", "zero-length normal"},
        {"colour out of range", "swellmesh 1\n" + tri + "c 1 -0.5 1\n", "colour channel outside 0..4"},
        {"header repeated", "swellmesh 1\nswellmesh 1\n", "line 2: unknown record 'swellmesh'"},
    });
    for (const Case& c : cases) {
        MeshTextResult r = ParseMeshText(c.text);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << ": got '" << r.error << "'";
        // Matters for cases that fail late: "no triangles" has read three good vertices before it
        // is refused.
        EXPECT_TRUE(r.mesh.positions.empty()) << c.name << ": a rejected mesh must come back empty";
    }
}

// Found by fuzzing: a vertex far out made its computed normal (0, 0, 0), and a normal with a
// component below 1e-38 was written in a form the reader refused, so a mesh that loaded was
// written back as a file that did not.
TEST(MeshText, AMeshWithFarVerticesGetsUnitNormalsAndLoadsAgainAsWritten) {
    // In the first text the cross product reaches 3e28, whose square overflows a float, and the
    // fourth vertex belongs to no triangle yet needs a unit normal too. In the second, vertex 1
    // has only the triangle with cross product (-1e37, 2.1e38, 1), so its normal's z is about
    // 4.8e-39.
    for (const char* text : {"swellmesh 1\nv 0 0 0\nv 3e28 1 0\nv 0 1 0\nv 5 5 5\nt 0 1 2\n",
                             "swellmesh 1\nv 0 0 0\nv 1 0 1e37\nv 21 1 0\nv 1 1 0.5\nt 0 1 2\nt 0 2 3\n"}) {
        MeshTextResult r = ParseMeshText(text);
        ASSERT_TRUE(r.ok) << r.error;
        for (const Vector3& n : r.mesh.normals) EXPECT_NEAR(n.Length(), 1.0f, 1e-5f) << text;
        MeshTextResult again = ParseMeshText(FormatMeshText(r.mesh));
        EXPECT_TRUE(again.ok) << again.error << "\n" << text;
    }
}

TEST(MeshText, FileLoaderNamesTheFile) {
    MeshTextResult missing = LoadMeshTextFile("/nonexistent/board.swmesh");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("/nonexistent/board.swmesh"), std::string::npos) << missing.error;

    const std::string path = ::testing::TempDir() + "bad.swmesh";
    std::ofstream(path) << "swellmesh 1\nv 0 0 0\nt 0 0 0\n";
    MeshTextResult bad = LoadMeshTextFile(path);
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find(path + ": line 3"), std::string::npos) << bad.error;
    std::remove(path.c_str());
}

}  // namespace
}  // namespace swell::gl
