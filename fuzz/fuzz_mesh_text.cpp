// The text mesh reader (.swmesh): any text loads or is refused with a line-numbered reason; what
// loads has a normal per vertex and triangles that index its vertices, and writes back to a
// text that loads to the same counts.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/backend/gl/MeshText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    const gl::MeshTextResult r = gl::ParseMeshText(AsText(data, size));
    if (!r.ok) {
        Check(!r.error.empty(), "a mesh refused without a reason");
        return 0;
    }
    const Mesh& m = r.mesh;
    Check(m.normals.size() == m.positions.size(), "not one normal per vertex");
    Check(m.colors.empty() || m.colors.size() == m.positions.size(), "not one colour per vertex");
    Check(!m.indices.empty() && m.indices.size() % 3 == 0, "not whole triangles");
    for (uint32_t i : m.indices) Check(i < m.positions.size(), "a triangle beyond the vertices");
    const gl::MeshTextResult again = gl::ParseMeshText(gl::FormatMeshText(m));
    Check(again.ok && again.mesh.VertexCount() == m.VertexCount() && again.mesh.TriangleCount() == m.TriangleCount(),
          "a loaded mesh does not load again as written");
    return 0;
}
