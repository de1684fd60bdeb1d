/*
 * Draws the queued particles as camera-facing quads, blended over what is already in the frame.
 * Flush sorts the queue by view depth, packs it into instances, sets the program's uniforms and GL
 * state, and issues one instanced draw. Create must have succeeded first; otherwise Flush only
 * empties the queue. The queue lasts for a single Flush, so particles have to be added again for
 * the next one.
 */
#include "platform/backend/gl/ParticlePass.h"

#include <algorithm>

namespace swell::gl {
namespace {

// Vertex ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1), the order a triangle strip
// needs. vCorner stays unrotated, so the fragment shader measures its radius in the quad's own
// space.
const char* kParticleVertex = R"(
layout(location = 0) in vec4 iCenter;   // xyz, size
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iExtra;    // rotation, shape
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out float vDepth;
flat out vec4 vColor;
flat out float vShape;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    float c = cos(iExtra.x), s = sin(iExtra.x);
    vec2 r = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
    vec4 viewPos = uView * vec4(iCenter.xyz, 1.0);
    viewPos.xy += r * (0.5 * iCenter.w);   // offset in view space: always faces the camera
    vCorner = corner;
    vDepth = -viewPos.z;
    vColor = iColor;
    vShape = iExtra.y;
    gl_Position = uProjection * viewPos;
}
)";

// Shape 0 is a soft blob, 1 a disc with an edge smoothed over about two pixels, and anything
// higher fills the quad. Fog keeps the full colour up to the start distance: with start 10 and end
// 50, depth 30 gives (50 - 30) / 40, an even mix.
const char* kParticleFragment = R"(
in vec2 vCorner;
in float vDepth;
flat in vec4 vColor;
flat in float vShape;
uniform vec4 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a;
    if (vShape < 0.5) a = 1.0 - smoothstep(0.2, 1.0, r);
    else if (vShape < 1.5) a = 1.0 - smoothstep(1.0 - 2.0 * fwidth(r), 1.0, r);
    else a = 1.0;
    vec3 c = vColor.rgb;
    if (uFog.z > 0.5) c = mix(uFogColor.rgb, c, clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0));
    fragColor = vec4(c, vColor.a * a);
    if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace

bool ParticlePass::Create(bool gles, std::string& error) {
    Destroy();
    if (!program_.Create("particles", kParticleVertex, kParticleFragment, gles, error)) return false;
    uView_ = program_.Uniform("uView");
    uProjection_ = program_.Uniform("uProjection");
    uFogColor_ = program_.Uniform("uFogColor");
    uFog_ = program_.Uniform("uFog");
    // Three vec4s match the vertex shader's locations 0 to 2, and Instance must keep the same
    // order.
    quads_.Create(3, sizeof(Instance));
    return true;
}

void ParticlePass::Destroy() {
    program_.Destroy();
    quads_.Destroy();
    particles_.clear();
}

void ParticlePass::Flush(const FrameView& view, FrameStats& stats) {
    if (particles_.empty() || !quads_.IsCreated()) {
        // Emptied even when nothing can be drawn, so the queue does not grow from frame to frame.
        particles_.clear();
        return;
    }
    order_.clear();
    for (size_t i = 0; i < particles_.size(); ++i)
        order_.push_back({view.view.MultiplyPoint(particles_[i].position).z, i});   // more negative = farther
    // Ascending z draws the farthest first, -20 before -5, because each particle blends over what
    // is already behind it.
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    upload_.clear();
    for (const auto& [depth, i] : order_) {
        const Particle& p = particles_[i];
        upload_.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                           p.color,
                           {p.rotationDegrees * 3.14159265f / 180.0f, static_cast<float>(p.shape), 0, 0}});
    }
    program_.Use();
    glUniformMatrix4fv(uView_, 1, GL_FALSE, view.view.m);
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, view.projection.m);
    glUniform4f(uFogColor_, view.fog.color.r, view.fog.color.g, view.fog.color.b, 1.0f);
    glUniform3f(uFog_, view.fog.startDistance, view.fog.endDistance, view.fog.enabled ? 1.0f : 0.0f);
    glEnable(GL_DEPTH_TEST);
    // Opaque geometry still hides particles through the depth test, but particles write no depth
    // and so cannot cut holes in one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    quads_.Draw(upload_.data(), upload_.size());
    // Must be switched back on, since glClear also obeys the mask and would otherwise leave the
    // depth buffer uncleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.particles += static_cast<int>(upload_.size());
    particles_.clear();
}

}  // namespace swell::gl
