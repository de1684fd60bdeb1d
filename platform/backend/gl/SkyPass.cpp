#include "platform/backend/gl/SkyPass.h"

#include <algorithm>

namespace swell::gl {
namespace {

const char* kSkyVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));   // a triangle covering the screen
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);   // on the far plane: only where nothing was drawn
}
)";

const char* kSkyFragment = R"(
uniform int uCount;
uniform float uPositions[8];
uniform vec4 uColors[8];
uniform float uHeight;
out vec4 fragColor;
void main() {
    float t = gl_FragCoord.y / uHeight;
    vec4 c = uColors[0];
    for (int i = 1; i < 8; ++i) {
        if (i >= uCount) break;
        float a = uPositions[i - 1], b = uPositions[i];
        if (t > a) c = mix(uColors[i - 1], uColors[i], clamp((t - a) / max(b - a, 1e-5), 0.0, 1.0));
    }
    // A little ordered noise keeps long soft gradients free of bands.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    fragColor = vec4(c.rgb + n / 255.0, 1.0);
}
)";

}  // namespace

bool SkyPass::Create(bool gles, std::string& error) {
    Destroy();
    if (!program_.Create("sky", kSkyVertex, kSkyFragment, gles, error)) return false;
    uCount_ = program_.Uniform("uCount");
    uPositions_ = program_.Uniform("uPositions");
    uColors_ = program_.Uniform("uColors");
    uHeight_ = program_.Uniform("uHeight");
    glGenVertexArrays(1, &vao_);   // core profile draws need a bound vertex array, even an empty one
    return true;
}

void SkyPass::Destroy() {
    program_.Destroy();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
}

void SkyPass::Draw(const SkyGradient& sky, int viewportHeight, FrameStats& stats) {
    if (sky.keys.empty() || !vao_) return;
    std::vector<SkyKey> keys(sky.keys.begin(), sky.keys.begin() + std::min<size_t>(sky.keys.size(), SkyGradient::kMaxKeys));
    std::stable_sort(keys.begin(), keys.end(), [](const SkyKey& a, const SkyKey& b) { return a.position < b.position; });
    float positions[SkyGradient::kMaxKeys] = {};
    float colors[SkyGradient::kMaxKeys * 4] = {};
    for (size_t i = 0; i < keys.size(); ++i) {
        positions[i] = keys[i].position;
        colors[i * 4 + 0] = keys[i].color.r;
        colors[i * 4 + 1] = keys[i].color.g;
        colors[i * 4 + 2] = keys[i].color.b;
        colors[i * 4 + 3] = 1.0f;
    }
    program_.Use();
    glUniform1i(uCount_, static_cast<GLint>(keys.size()));
    glUniform1fv(uPositions_, SkyGradient::kMaxKeys, positions);
    glUniform4fv(uColors_, SkyGradient::kMaxKeys, colors);
    glUniform1f(uHeight_, static_cast<float>(std::max(viewportHeight, 1)));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

}  // namespace swell::gl
