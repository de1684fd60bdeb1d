#include "platform/backend/gl/ToonPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace swell::gl {
namespace {

// One source for every variant (see ToonPipeline.h): FACETED lights per vertex; SHINE adds
// the rim and highlight; FLAT_NORMAL takes one unit normal per triangle (flat meshes), and
// FLAT_COLOR the instance's colours as they are (meshes without vertex colours).
const char* kToonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;     // locations 3..6
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iShadowColor;
layout(location = 9) in vec4 iParams;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uFog;        // start, end, enabled
out float vFog;           // unclamped: 1 at the fog start, 0 at its end (linear in depth, so exact)
#ifdef FLAT_COLOR
#define COLOR_VARYING flat
#else
#define COLOR_VARYING
#endif
COLOR_VARYING out vec4 vColor;
#ifdef FACETED
uniform vec3 uLight;
uniform vec2 uToon;
#else
#ifdef FLAT_NORMAL
flat out vec3 vNormal;
#else
out vec3 vNormal;
#endif
#ifdef SHINE
out vec3 vWorld;
#endif
COLOR_VARYING out vec4 vShadowColor;
flat out vec4 vParams;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    // Inverse-transpose of rotation * scale, without a matrix inverse: divide by scale squared.
    vec3 s2 = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz), dot(iModel[2].xyz, iModel[2].xyz));
    vec3 normal = mat3(iModel) * (aNormal / max(s2, vec3(1e-8)));
    vec4 viewPos = uView * world;
    vFog = uFog.z > 0.5 ? (uFog.y + viewPos.z) / max(uFog.y - uFog.x, 1e-4) : 1.0;
#ifdef FACETED
    float lit = smoothstep(uToon.x - uToon.y, uToon.x + uToon.y, dot(normalize(normal), uLight));
    vec4 color = iColor * aColor;
    vec3 c = mix((iShadowColor * aColor).rgb, color.rgb, lit);
    vColor = vec4(mix(c, color.rgb, iParams.y), color.a);
#else
#ifdef FLAT_NORMAL
    vNormal = normalize(normal);
#else
    vNormal = normal;
#endif
#ifdef SHINE
    vWorld = world.xyz;
#endif
    vColor = iColor * aColor;
    vShadowColor = iShadowColor * aColor;
    vParams = iParams;
#endif
    gl_Position = uProjection * viewPos;
}
)";

const char* kToonFragment = R"(
#ifdef FLAT_COLOR
#define COLOR_VARYING flat
#else
#define COLOR_VARYING
#endif
in float vFog;
COLOR_VARYING in vec4 vColor;
uniform vec4 uFogColor;
out vec4 fragColor;
#ifdef FACETED
void main() {
    fragColor = vec4(min(mix(uFogColor.rgb, vColor.rgb, clamp(vFog, 0.0, 1.0)), vec3(1.0)), vColor.a);
}
#else
#ifdef FLAT_NORMAL
flat in vec3 vNormal;
#else
in vec3 vNormal;
#endif
#ifdef SHINE
in vec3 vWorld;
#endif
COLOR_VARYING in vec4 vShadowColor;
flat in vec4 vParams;
uniform vec3 uLight;      // towards the light
uniform vec3 uCamera;
uniform vec2 uToon;       // edge, softness
void main() {
#ifdef FLAT_NORMAL
    vec3 n = vNormal;   // single-sided: always the front
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
    float ndl = dot(n, uLight);
    float lit = smoothstep(uToon.x - uToon.y, uToon.x + uToon.y, ndl);
    vec3 c = mix(vShadowColor.rgb, vColor.rgb, lit);
#ifdef SHINE
    if (vParams.x > 0.0) {
        vec3 v = normalize(uCamera - vWorld);
        vec3 h = normalize(uLight + v);
        float highlight = smoothstep(0.90, 0.94, dot(n, h));
        float rim = smoothstep(0.55, 0.8, 1.0 - max(dot(n, v), 0.0)) * (0.35 + 0.65 * lit);
        c += vParams.x * (highlight * vec3(1.0, 0.98, 0.9) + rim * 0.55 * vec3(1.0, 0.95, 0.8));
    }
#endif
    c = mix(c, vColor.rgb, vParams.y);
    c = mix(uFogColor.rgb, c, clamp(vFog, 0.0, 1.0));
    fragColor = vec4(min(c, vec3(1.0)), vColor.a);
}
#endif
)";

constexpr GLsizei kInstanceStride = sizeof(float) * 28;

}  // namespace

bool ToonPipeline::Variant::Create(const char* name, const std::string& defines, bool gles, std::string& error) {
    if (!program.Create(name, (defines + kToonVertex).c_str(), (defines + kToonFragment).c_str(), gles, error))
        return false;
    uView = program.Uniform("uView");
    uProjection = program.Uniform("uProjection");
    uLight = program.Uniform("uLight");
    uCamera = program.Uniform("uCamera");
    uToon = program.Uniform("uToon");
    uFogColor = program.Uniform("uFogColor");
    uFog = program.Uniform("uFog");
    return true;
}

void ToonPipeline::Variant::Use(const FrameView& view) const {
    program.Use();
    glUniformMatrix4fv(uView, 1, GL_FALSE, view.view.m);
    glUniformMatrix4fv(uProjection, 1, GL_FALSE, view.projection.m);
    const Vector3 l = Normalize(view.lightDirection);
    glUniform3f(uLight, l.x, l.y, l.z);
    glUniform3f(uCamera, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    glUniform2f(uToon, view.toonEdge, view.toonSoftness);
    glUniform4f(uFogColor, view.fog.color.r, view.fog.color.g, view.fog.color.b, 1.0f);
    glUniform3f(uFog, view.fog.startDistance, view.fog.endDistance, view.fog.enabled ? 1.0f : 0.0f);
}

bool ToonPipeline::Create(bool gles, std::string& error) {
    Destroy();
    if (!smooth_.Create("toon", "", gles, error) || !shiny_.Create("toon (shiny)", "#define SHINE 1\n", gles, error) ||
        !flatShiny_.Create("toon (flat, shiny)", "#define SHINE 1\n#define FLAT_NORMAL 1\n#define FLAT_COLOR 1\n", gles, error) ||
        !faceted_.Create("toon (faceted)", "#define FACETED 1\n", gles, error)) {
        Destroy();
        return false;
    }
    glGenBuffers(1, &instanceVbo_);
    return true;
}

void ToonPipeline::Destroy() {
    for (Variant* v : {&smooth_, &shiny_, &flatShiny_, &faceted_}) v->program.Destroy();
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    instanceVbo_ = 0;
    batches_.clear();
    batchIndex_.clear();
}

void ToonPipeline::Add(const GpuMesh& mesh, size_t part, const Matrix4x4& model, const ToonMaterial& material) {
    if (!mesh.IsCreated() || mesh.Part(part).indexCount == 0) return;
    const Key key{&mesh, part, (material.transparent ? 1 : 0) | (material.doubleSided ? 2 : 0) | (material.drawOrder * 4)};
    auto it = batchIndex_.find(key);
    if (it == batchIndex_.end()) {
        it = batchIndex_.emplace(key, batches_.size()).first;
        batches_.push_back({});
    }
    Batch& b = batches_[it->second];
    b.mesh = &mesh;
    b.part = mesh.Part(part);
    b.transparent = material.transparent;
    b.doubleSided = material.doubleSided;
    b.drawOrder = material.drawOrder;
    Instance inst;
    std::memcpy(inst.model, model.m, sizeof inst.model);
    inst.color = material.color;
    inst.shadowColor = material.shadowColor;
    inst.params[0] = material.shine;
    inst.params[1] = material.unlit;
    inst.params[2] = inst.params[3] = 0.0f;
    b.instances.push_back(inst);
}

const ToonPipeline::Variant& ToonPipeline::VariantFor(const Batch& b) const {
    // Back faces of double-sided meshes need the pixel shader's facing flip; shine needs
    // per-pixel view vectors.
    bool shine = false;
    for (const Instance& inst : b.instances) shine = shine || inst.params[0] > 0.0f;
    const bool faceted = b.mesh->Faceted() && !b.doubleSided;
    if (shine) return faceted && !b.mesh->HasVertexColors() ? flatShiny_ : shiny_;
    return faceted ? faceted_ : smooth_;
}

size_t ToonPipeline::BatchCount() const {
    size_t n = 0;
    for (const Batch& b : batches_) n += b.instances.empty() ? 0 : 1;
    return n;
}

void ToonPipeline::Flush(const FrameView& view, bool transparent, FrameStats& stats) {
    // One upload for the pass, batches in draw order.
    picked_.clear();
    for (size_t i = 0; i < batches_.size(); ++i)
        if (!batches_[i].instances.empty() && batches_[i].transparent == transparent) picked_.push_back(i);
    if (picked_.empty()) return;
    const Vector3 eye = view.cameraPosition;
    for (size_t i : picked_) {
        Batch& b = batches_[i];
        b.farReach = 0;
        for (const Instance& inst : b.instances) {
            const float* m = inst.model;
            const float dx = m[12] - eye.x, dy = m[13] - eye.y, dz = m[14] - eye.z;
            const float scale2 = std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                                           m[8] * m[8] + m[9] * m[9] + m[10] * m[10]});
            const float reach = std::sqrt(dx * dx + dy * dy + dz * dz) + std::sqrt(scale2) * b.mesh->BoundingRadius();
            b.farReach = std::max(b.farReach, reach);
        }
    }
    // Transparent batches keep their order (first use), as blending needs.
    std::stable_sort(picked_.begin(), picked_.end(), [&](size_t a, size_t b) {
        const Batch& x = batches_[a];
        const Batch& y = batches_[b];
        if (x.drawOrder != y.drawOrder) return x.drawOrder < y.drawOrder;
        return !transparent && x.farReach < y.farReach;
    });
    upload_.clear();
    order_.clear();
    for (size_t i : picked_) {
        order_.push_back({i, upload_.size()});
        upload_.insert(upload_.end(), batches_[i].instances.begin(), batches_[i].instances.end());
    }

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, upload_.size() * sizeof(Instance), upload_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const Variant* current = nullptr;
    for (auto [batchIndex, first] : order_) {
        const Batch& b = batches_[batchIndex];
        const Variant* variant = &VariantFor(b);
        if (variant != current) {
            variant->Use(view);
            current = variant;
        }
        if (b.transparent) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (b.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glBindVertexArray(b.mesh->Vao());
        const size_t base = first * sizeof(Instance);
        for (GLuint k = 0; k < 7; ++k) {   // 4 model columns, colour, shadow colour, params
            const GLuint loc = GpuMesh::kFirstInstanceLocation + k;
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<const void*>(base + k * 4 * sizeof(float)));
            glVertexAttribDivisor(loc, 1);
        }
        const GLsizei count = static_cast<GLsizei>(b.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.part.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(size_t(b.part.firstIndex) * sizeof(uint32_t)), count);
        ++stats.drawCalls;
        stats.meshInstances += count;
        stats.triangles += count * int(b.part.indexCount / 3);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (size_t i : picked_) batches_[i].instances.clear();
}

}  // namespace swell::gl
