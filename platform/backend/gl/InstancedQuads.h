// A vertex array with one per-instance buffer of vec4 attributes (locations 0..n-1) and no
// per-vertex data: the shader builds a quad's corners from gl_VertexID. The UI layer and the
// particles both draw this way, one instanced triangle strip for everything they hold.
#pragma once
#include <cstddef>

#include "platform/backend/gl/GlApi.h"

namespace swell::gl {

class InstancedQuads {
public:
    InstancedQuads() = default;
    InstancedQuads(const InstancedQuads&) = delete;
    InstancedQuads& operator=(const InstancedQuads&) = delete;
    ~InstancedQuads() { Destroy(); }

    // Each instance is `vec4Count` vec4s, `stride` bytes apart.
    void Create(int vec4Count, size_t stride);
    void Destroy();
    bool IsCreated() const { return vao_ != 0; }
    // Uploads `count` instances and draws them as one call.
    void Draw(const void* instances, size_t count);

private:
    GLuint vao_ = 0, vbo_ = 0;
    size_t stride_ = 0;
};

}  // namespace swell::gl
