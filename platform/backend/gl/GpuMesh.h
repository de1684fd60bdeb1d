// A mesh uploaded to the GPU: interleaved position, normal, colour (10 floats a vertex,
// attribute locations 0..2) and 32-bit indices, in one vertex array object, with the index
// ranges of its parts. Locations 3..9
// are left for per-instance data that the toon pipeline points at its own buffer.
#pragma once
#include <vector>

#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/GlMath.h"
#include "platform/render/Mesh.h"

namespace swell::gl {

class GpuMesh {
public:
    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& other) noexcept { *this = static_cast<GpuMesh&&>(other); }
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    ~GpuMesh() { Destroy(); }

    // `dynamic` meshes expect Update every frame (the wave strips).
    void Create(const Mesh& mesh, bool dynamic = false);
    // Replaces the vertex and index data; reuses the buffers when the new data fits.
    void Update(const Mesh& mesh);
    void Destroy();

    bool IsCreated() const { return vao_ != 0; }
    GLuint Vao() const { return vao_; }
    GLsizei IndexCount() const { return indexCount_; }
    // The mesh's parts (a mesh without parts has one of every index).
    size_t PartCount() const { return parts_.size(); }
    SubMesh Part(size_t i) const { return i < parts_.size() ? parts_[i] : SubMesh{}; }
    // Distance of the farthest vertex from the mesh origin (draw ordering).
    float BoundingRadius() const { return boundingRadius_; }
    // Every triangle's three normals are equal (planes, boxes): lighting per vertex is exact.
    bool Faceted() const { return faceted_; }
    bool HasVertexColors() const { return hasColors_; }

    static constexpr GLuint kFirstInstanceLocation = 3;
    static constexpr GLuint kInstanceVec4s = 7;   // 4 model columns, colour, shadow colour, params

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0;
    float boundingRadius_ = 0;
    bool faceted_ = false;
    bool hasColors_ = false;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    bool dynamic_ = false;
    std::vector<SubMesh> parts_;
    std::vector<float> scratch_;   // interleaved vertices, kept to spare per-frame allocations
};

}  // namespace swell::gl
