// An offscreen colour + depth framebuffer, optionally multisampled with a single-sample
// resolve target that frames are read back from.
#pragma once
#include <string>

#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/Image.h"

namespace swell::gl {

class RenderTarget {
public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget() { Destroy(); }

    // `samples` 0 or 1 for no multisampling; clamped to what the driver allows.
    bool Create(int width, int height, int samples, std::string& error);
    void Destroy();
    void Bind() const;           // as the draw target, viewport set to its size
    Image Read();                // resolves (when multisampled), then reads the colour
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace swell::gl
