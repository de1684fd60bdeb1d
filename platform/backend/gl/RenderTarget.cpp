/*
 * Holds an offscreen framebuffer made of renderbuffers and turns its colour into an image. Create
 * has to succeed before Bind or Read is of use, and with multisampling on, Read goes through a
 * second, single-sample framebuffer. The object owns its GL names, so a context must be current
 * whenever Create or Destroy has work to do, the destructor included.
 */
#include "platform/backend/gl/RenderTarget.h"

#include <algorithm>

namespace swell::gl {

bool RenderTarget::Create(int width, int height, int samples, std::string& error) {
    Destroy();
    if (width <= 0 || height <= 0) {
        error = "render target size must be positive, got " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Ends as 0 or the clamped count: asking for 16 where the driver allows 8 gives 8, and asking
    // for 1 gives 0.
    samples_ = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    width_ = width;
    height_ = height;

    auto makeBuffer = [&](GLenum format, int s) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        return rb;
    };
    // Colour and depth take the same sample count, without which the framebuffer would not be
    // complete.
    color_ = makeBuffer(GL_RGBA8, samples_);
    depth_ = makeBuffer(GL_DEPTH24_STENCIL8, samples_);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && samples_ > 1) {
        // No depth here, because Read resolves colour alone.
        resolveColor_ = makeBuffer(GL_RGBA8, 0);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "framebuffer incomplete (GL status " + std::to_string(status) + ")";
        Destroy();
        return false;
    }
    return true;
}

// Zeroing the names makes a repeated call harmless; Create relies on that when it starts and when
// it fails.
void RenderTarget::Destroy() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    GLuint rbs[] = {color_, depth_, resolveColor_};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    fbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
    width_ = height_ = samples_ = 0;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

Image RenderTarget::Read() {
    if (!fbo_) return {};
    GLuint readFrom = fbo_;
    if (resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // Both rectangles have the same size because a multisampled blit cannot scale.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        readFrom = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFrom);
    Image img = ReadFramebuffer(width_, height_);
    // Puts the drawing framebuffer back, so later draws do not land in the resolve target.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return img;
}

}  // namespace swell::gl
