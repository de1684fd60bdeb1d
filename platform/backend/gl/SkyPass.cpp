/*
 * Paints a vertical colour gradient without vertex buffers: Draw sorts the keys and uploads them
 * as uniforms, and the vertex shader works out each band's corners from the vertex number. Draw
 * does nothing until Create has succeeded, because the vertex array is made last.
 */
#include "platform/backend/gl/SkyPass.h"

#include <algorithm>

namespace swell::gl {
namespace {

// Keys at 0.25 and 0.75 give three bands, 0 to 0.25, 0.25 to 0.75 and 0.75 to 1; the outer two are
// plain, as lo and hi clamp to the same key. The array length 8 must match kMaxKeys.
const char* kSkyVertex = R"(
uniform int uCount;
uniform float uPositions[8];
uniform vec4 uColors[8];
out vec3 vColor;
void main() {
    // Six vertices per band: band 0 lies below the first key, band uCount above the last.
    int band = gl_VertexID / 6, corner = gl_VertexID - band * 6;
    float x = (corner == 1 || corner == 2 || corner == 4) ? 1.0 : 0.0;
    float up = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : 0.0;
    int lo = clamp(band - 1, 0, uCount - 1), hi = clamp(band, 0, uCount - 1);
    float t0 = band == 0 ? 0.0 : uPositions[lo];
    float t1 = band >= uCount ? 1.0 : uPositions[hi];
    float t = clamp(mix(t0, t1, up), 0.0, 1.0);
    vColor = mix(uColors[lo].rgb, uColors[hi].rgb, up);
    gl_Position = vec4(x * 2.0 - 1.0, t * 2.0 - 1.0, 1.0, 1.0);   // on the far plane: only where nothing was drawn
}
)";

// The 16 cells get distinct offsets within 0.47 of an 8-bit step either way, averaging zero, so
// overall brightness does not shift.
const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    // 4x4 ordered dither of a quarter step keeps long soft gradients free of bands.
    ivec2 p = ivec2(gl_FragCoord.xy) & 3;
    int v = p.x ^ p.y;
    int bayer = ((v & 1) << 3) | ((p.y & 1) << 2) | (v & 2) | ((p.y >> 1) & 1);
    float n = (float(bayer) + 0.5) / 16.0 - 0.5;
    fragColor = vec4(vColor + n / 255.0, 1.0);
}
)";

}  // namespace

bool SkyPass::Create(bool gles, std::string& error) {
    Destroy();
    if (!program_.Create("sky", kSkyVertex, kSkyFragment, gles, error)) return false;
    uCount_ = program_.Uniform("uCount");
    uPositions_ = program_.Uniform("uPositions");
    uColors_ = program_.Uniform("uColors");
    glGenVertexArrays(1, &vao_);   // core profile draws need a bound vertex array, even an empty one
    return true;
}

void SkyPass::Destroy() {
    program_.Destroy();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
}

void SkyPass::Draw(const SkyGradient& sky, int /*viewportHeight*/, FrameStats& stats) {
    if (sky.keys.empty() || !vao_) return;
    // The cut comes before the sort, so a ninth key is dropped even if its position is the lowest.
    const size_t n = std::min<size_t>(sky.keys.size(), SkyGradient::kMaxKeys);
    SkyKey keys[SkyGradient::kMaxKeys];
    std::copy(sky.keys.begin(), sky.keys.begin() + n, keys);
    // Stable, so two keys at one position keep their given order and make a hard edge: the first
    // colour below, the second above.
    std::stable_sort(keys, keys + n, [](const SkyKey& a, const SkyKey& b) { return a.position < b.position; });
    float positions[SkyGradient::kMaxKeys] = {};
    float colors[SkyGradient::kMaxKeys * 4] = {};
    for (size_t i = 0; i < n; ++i) {
        positions[i] = keys[i].position;
        colors[i * 4 + 0] = keys[i].color.r;
        colors[i * 4 + 1] = keys[i].color.g;
        colors[i * 4 + 2] = keys[i].color.b;
        colors[i * 4 + 3] = 1.0f;
    }
    program_.Use();
    glUniform1i(uCount_, static_cast<GLint>(n));
    glUniform1fv(uPositions_, SkyGradient::kMaxKeys, positions);
    glUniform4fv(uColors_, SkyGradient::kMaxKeys, colors);
    glEnable(GL_DEPTH_TEST);
    // The sky's depth is exactly 1, so it needs less-or-equal to pass where the buffer still holds
    // a clear value of 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    // One band more than there are keys: two keys draw 18 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((n + 1) * 6));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

}  // namespace swell::gl
