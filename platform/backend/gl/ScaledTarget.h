// Where the world is drawn when it is drawn smaller than the frame (a render scale below 1):
// a colour texture and depth buffer of the smaller size, then stretched over the frame by
// one filtered full-screen triangle. A triangle rather than a framebuffer blit, because a
// blit cannot write a multisampled frame (windows, and the web's antialiased canvas).
#pragma once
#include <string>

#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/Shader.h"

namespace swell::gl {

class ScaledTarget {
public:
    ScaledTarget() = default;
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;
    ~ScaledTarget() { Destroy(); }

    // (Re)makes the target at `width` x `height`; the shader is built on first use.
    bool Create(int width, int height, bool gles, std::string& error);
    void Destroy();
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Bind() const;   // as the draw target, viewport set to its size
    // Draws the target's colour over framebuffer `frame`, `width` x `height`; leaves it bound.
    void DrawStretched(GLuint frame, int width, int height) const;

private:
    ShaderProgram program_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    GLint uImage_ = -1;
    int width_ = 0, height_ = 0;
};

}  // namespace swell::gl
