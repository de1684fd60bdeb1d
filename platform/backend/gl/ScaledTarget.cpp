/*
 * Draws at one size into a texture, then stretches that texture over another framebuffer. Create
 * may be called again for a new size: it replaces the texture, depth buffer and framebuffer but
 * keeps the shader and vertex array. Each frame, Bind comes before the drawing and DrawStretched
 * after it, with a destination other than this target, since a texture cannot be sampled while it
 * is being drawn into.
 */
#include "platform/backend/gl/ScaledTarget.h"

namespace swell::gl {
namespace {

// Needs no vertex buffer. vUv reaches 2 at the two far corners, so it runs from 0 to 1 across the
// visible part.
const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    // One triangle covering the screen: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uImage, vUv).rgb, 1.0); }
)";

}  // namespace

bool ScaledTarget::Create(int width, int height, bool gles, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "scaled target size must be positive";
        return false;
    }
    if (!program_.Id()) {
        if (!program_.Create("stretch", kStretchVertex, kStretchFragment, gles, error)) return false;
        uImage_ = program_.Uniform("uImage");
    }
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps and only level 0 exists, so it has to be set.
    // Clamping below stops the edges from blending with the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    // Asked after the old framebuffer is deleted: if that one was bound, GL has already fallen
    // back to 0, so no deleted name is bound again below.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "scaled target incomplete (GL status " + std::to_string(status) + ")";
        // This drops the shader too, so the next Create builds it again.
        Destroy();
        return false;
    }
    if (!vao_) glGenVertexArrays(1, &vao_);
    width_ = width;
    height_ = height;
    return true;
}

void ScaledTarget::Destroy() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    fbo_ = color_ = depth_ = vao_ = 0;
    program_.Destroy();
    width_ = height_ = 0;
}

void ScaledTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void ScaledTarget::DrawStretched(GLuint frame, int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(uImage_, 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes come back on, but depth test, blending and culling stay off, so whatever draws
    // next must set the ones it needs.
    glDepthMask(GL_TRUE);
}

}  // namespace swell::gl
