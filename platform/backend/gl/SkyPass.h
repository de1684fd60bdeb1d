// The gradient sky: full-width bands on the far plane, behind everything, one band between
// each two colour keys (and one below the first and above the last), so the colour is
// interpolated per vertex and the pixel shader only adds a 4x4 ordered dither against
// banding. Drawn after the opaque meshes so the depth test skips the pixels they cover:
// software rasterisers pay per pixel, and a per-pixel loop over the keys cost as much as
// every mesh of a frame.
#pragma once
#include <string>
#include <vector>

#include "platform/backend/gl/FrameStats.h"
#include "platform/backend/gl/GlMath.h"
#include "platform/backend/gl/Shader.h"

namespace swell::gl {

struct SkyKey {
    float position = 0.0f;   // 0 = bottom of the screen, 1 = top
    Color color;
};

struct SkyGradient {
    static constexpr int kMaxKeys = 8;
    std::vector<SkyKey> keys;   // any order; the first 8 are used; none: nothing is drawn
};

class SkyPass {
public:
    bool Create(bool gles, std::string& error);
    void Destroy();
    void Draw(const SkyGradient& sky, int viewportHeight, FrameStats& stats);

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
    GLint uCount_ = -1, uPositions_ = -1, uColors_ = -1;
};

}  // namespace swell::gl
