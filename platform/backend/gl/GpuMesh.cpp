/*
 * Packs a mesh into one interleaved vertex buffer and one index buffer, and derives the facts that
 * drawing needs from it: part ranges, bounding radius, and whether it is faceted or coloured.
 * Create makes the GL objects and records the attribute layout once, then hands over to Update,
 * which fills the buffers and can be called again for new data. The capacities that Update keeps
 * decide whether a buffer is reallocated or overwritten. The object owns its three GL names, so
 * moving transfers them and Destroy needs the GL context to be current.
 */
#include "platform/backend/gl/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace swell::gl {
namespace {
constexpr int kFloatsPerVertex = 10;

// Positions set the vertex count. A vertex without a normal gets straight up and one without a
// colour gets white, so short or empty arrays still fill all ten floats.
void Interleave(const Mesh& m, std::vector<float>& out) {
    out.clear();
    out.reserve(m.positions.size() * kFloatsPerVertex);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vector3& p = m.positions[i];
        Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3{0, 1, 0};
        Color c = i < m.colors.size() ? m.colors[i] : Color::White();
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
}
}  // namespace

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        // Frees this object's own GL names first, or overwriting them would leak them. The move
        // constructor comes through here too, with names that are still 0.
        Destroy();
        vao_ = other.vao_;
        vbo_ = other.vbo_;
        ibo_ = other.ibo_;
        indexCount_ = other.indexCount_;
        vertexCapacity_ = other.vertexCapacity_;
        indexCapacity_ = other.indexCapacity_;
        dynamic_ = other.dynamic_;
        boundingRadius_ = other.boundingRadius_;
        faceted_ = other.faceted_;
        hasColors_ = other.hasColors_;
        parts_ = std::move(other.parts_);
        scratch_ = std::move(other.scratch_);
        // With its names at 0, the source's destructor deletes nothing that now belongs here.
        other.vao_ = other.vbo_ = other.ibo_ = 0;
        other.indexCount_ = 0;
    }
    return *this;
}

void GpuMesh::Create(const Mesh& mesh, bool dynamic) {
    Destroy();
    dynamic_ = dynamic;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);   // recorded in the vertex array
    // Ten floats make a stride of 40 bytes, and the loop places position at byte 0, normal at 12
    // and colour at 24.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[] = {3, 3, 4};
    size_t offset = 0;
    for (GLuint loc = 0; loc < 3; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, sizes[loc], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += sizes[loc] * sizeof(float);
    }
    // The per-instance attributes (ToonPipeline points them into its instance buffer before
    // each draw): switched on and stepped per instance here, once, not on every batch.
    for (GLuint loc = kFirstInstanceLocation; loc < kFirstInstanceLocation + kInstanceVec4s; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    Update(mesh);
}

void GpuMesh::Update(const Mesh& mesh) {
    if (!vao_) return;
    Interleave(mesh, scratch_);
    const std::vector<float>& verts = scratch_;
    const GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Binding the vertex array also brings back its index buffer, so only the vertex buffer is
    // bound by hand below.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A dynamic buffer only grows: after 100 vertices, an update with 60 overwrites the front and
    // the capacity stays 100. A static mesh is reallocated to its exact size each time.
    if (mesh.positions.size() > vertexCapacity_ || !dynamic_) {
        glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(float), verts.data(), usage);
        vertexCapacity_ = mesh.positions.size();
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, verts.size() * sizeof(float), verts.data());
    }
    if (mesh.indices.size() > indexCapacity_ || !dynamic_) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint32_t), mesh.indices.data(), usage);
        indexCapacity_ = mesh.indices.size();
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, mesh.indices.size() * sizeof(uint32_t), mesh.indices.data());
    }
    indexCount_ = static_cast<GLsizei>(mesh.indices.size());
    parts_.clear();
    for (size_t i = 0; i < mesh.SubMeshCount(); ++i) {
        SubMesh part = mesh.GetSubMesh(i);
        // A part reaching past the indices is cut to them: it draws what exists.
        part.firstIndex = std::min<uint32_t>(part.firstIndex / 3 * 3, uint32_t(mesh.indices.size()));
        part.indexCount = std::min<uint32_t>(part.indexCount / 3 * 3, uint32_t(mesh.indices.size()) - part.firstIndex);
        parts_.push_back(part);
    }
    float r2 = 0;
    for (const Vector3& p : mesh.positions) r2 = std::max(r2, p.x * p.x + p.y * p.y + p.z * p.z);
    boundingRadius_ = std::sqrt(r2);
    hasColors_ = !mesh.colors.empty();
    // Only a candidate so far: the loop below clears it at the first triangle whose normals differ
    // or whose index has no normal.
    faceted_ = !mesh.indices.empty() && mesh.normals.size() == mesh.positions.size();
    auto same = [](const Vector3& a, const Vector3& b) {
        return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) < 1e-4f;
    };
    for (size_t t = 0; faceted_ && t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 >= mesh.normals.size() || i1 >= mesh.normals.size() || i2 >= mesh.normals.size()) faceted_ = false;
        else faceted_ = same(mesh.normals[i0], mesh.normals[i1]) && same(mesh.normals[i0], mesh.normals[i2]);
    }
    glBindVertexArray(0);
}

void GpuMesh::Destroy() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    indexCount_ = 0;
    // Zero capacities make the next Update allocate storage with glBufferData, since
    // glBufferSubData cannot write to a buffer that has none.
    vertexCapacity_ = indexCapacity_ = 0;
}

}  // namespace swell::gl
