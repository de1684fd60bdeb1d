/*
 * Streams an array of instances into one buffer and draws each as a four-vertex strip. Create
 * fixes the attribute layout and stride that every later Draw relies on, so the caller's instance
 * struct must match both.
 */
#include "platform/backend/gl/InstancedQuads.h"

namespace swell::gl {

void InstancedQuads::Create(int vec4Count, size_t stride) {
    Destroy();
    stride_ = stride;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (GLuint loc = 0; loc < static_cast<GLuint>(vec4Count); ++loc) {
        glEnableVertexAttribArray(loc);
        // Attributes are packed 16 bytes apart from the start of an instance; bytes of the stride
        // beyond them are skipped.
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(loc * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
}

void InstancedQuads::Destroy() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    vao_ = vbo_ = 0;
}

void InstancedQuads::Draw(const void* instances, size_t count) {
    if (!vao_ || count == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Respecifying the whole store lets the driver hand out fresh memory instead of waiting for an
    // earlier draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * stride_), instances, GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace swell::gl
