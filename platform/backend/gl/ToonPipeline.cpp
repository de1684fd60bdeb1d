/*
 * Gathers mesh instances over a frame and draws them with instanced calls. Add files an instance
 * in a batch keyed by mesh, index range and flags; Flush picks the batches of one pass, sorts
 * them, uploads their instances to one buffer and issues one draw per batch, with a shader variant
 * chosen from what the batch holds. Batches outlive the frame with their instance lists emptied,
 * and the index map refers to them by position, so the two containers are cleared together. Create
 * has to succeed before Flush, since it builds the programs and the instance buffers.
 */
#include "platform/backend/gl/ToonPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace swell::gl {
namespace {

// One source for every variant (see ToonPipeline.h): FACETED lights per vertex; SHINE adds
// the rim and highlight; FLAT_NORMAL lights each triangle once, in the vertex shader, from
// its provoking vertex (flat meshes), leaving the pixel shader the view-dependent terms;
// FLAT_COLOR takes the instance's colours as they are (meshes without vertex colours).
// What does not change across a triangle is worked out per vertex: the pixel shaders are
// most of a frame's time on a software rasteriser.
const char* kToonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;     // locations 3..6
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iShadowColor;
layout(location = 9) in vec4 iParams;    // shine, unlit
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uFog;        // start, end, enabled
uniform vec3 uLight;      // towards the light
uniform vec3 uCamera;
uniform vec2 uToon;       // the light's smoothstep over N.L as a line: t = N.L * x + y
out float vFog;           // unclamped: 1 at the fog start, 0 at its end (linear in depth, so exact)
#ifdef FLAT_COLOR
#define COLOR_VARYING flat
#else
#define COLOR_VARYING
#endif
float Lit(float ndl) {
    float t = clamp(ndl * uToon.x + uToon.y, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}
#if defined(FACETED)
COLOR_VARYING out vec4 vColor;
#elif defined(FLAT_NORMAL)
flat out vec4 vNormal;    // unit normal, N.L
flat out vec4 vColor;     // the triangle's lit colour (unlit share mixed in), alpha
flat out vec2 vShine;     // highlight and rim weights
out vec3 vToCamera;
#else
out vec3 vNormal;
#ifdef SHINE
out vec3 vToCamera;
#endif
COLOR_VARYING out vec4 vColor;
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
    vec4 color = iColor * aColor;
#if defined(FACETED)
    float lit = Lit(dot(normalize(normal), uLight));
    vec3 c = mix((iShadowColor * aColor).rgb, color.rgb, lit);
    vColor = vec4(mix(c, color.rgb, iParams.y), color.a);
#elif defined(FLAT_NORMAL)
    vec3 n = normalize(normal);
    float ndl = dot(n, uLight);
    float lit = Lit(ndl);
    float keep = 1.0 - iParams.y;   // the lit share; the rest shows the colour flat
    vNormal = vec4(n, ndl);
    vColor = vec4(mix(mix((iShadowColor * aColor).rgb, color.rgb, lit), color.rgb, iParams.y), color.a);
    vShine = keep * iParams.x * vec2(1.0, 0.55 * (0.35 + 0.65 * lit));
    vToCamera = uCamera - world.xyz;
#else
    vNormal = normal;
#ifdef SHINE
    vToCamera = uCamera - world.xyz;
#endif
    vColor = color;
    vShadowColor = iShadowColor * aColor;
    vParams = iParams;
#endif
    gl_Position = uProjection * viewPos;
}
)";

// In the per-pixel path the unlit mix comes after the shine, so unlit 1 hides highlight and rim as
// well; the flat path gets the same sum by scaling its shine weights with 1 - unlit in the vertex
// shader. Fog is mixed in after the lighting, and vFog is clamped here rather than per vertex
// because a clamped value would no longer be linear across a triangle that crosses the fog's start
// or end.
const char* kToonFragment = R"(
#ifdef FLAT_COLOR
#define COLOR_VARYING flat
#else
#define COLOR_VARYING
#endif
in float vFog;
uniform vec4 uFogColor;
uniform vec3 uLight;      // towards the light
uniform vec2 uToon;
out vec4 fragColor;
// The highlight and rim of shiny things at unit normal `n` (N.L `ndl`), towards the camera
// `toCamera`: the half vector's cosine without normalising it (|L + V|^2 = 2 + 2 L.V).
vec3 Shine(vec3 n, float ndl, vec3 toCamera, vec2 weights) {
    float inv = inversesqrt(dot(toCamera, toCamera));
    float ndv = dot(n, toCamera) * inv;
    float ldv = dot(uLight, toCamera) * inv;
    float ndh = (ndl + ndv) * inversesqrt(2.0 + 2.0 * ldv);
    float highlight = smoothstep(0.90, 0.94, ndh);
    float rim = smoothstep(0.55, 0.8, 1.0 - max(ndv, 0.0));
    return weights.x * highlight * vec3(1.0, 0.98, 0.9) + weights.y * rim * vec3(1.0, 0.95, 0.8);
}
#if defined(FACETED)
COLOR_VARYING in vec4 vColor;
void main() {
    fragColor = vec4(min(mix(uFogColor.rgb, vColor.rgb, clamp(vFog, 0.0, 1.0)), vec3(1.0)), vColor.a);
}
#elif defined(FLAT_NORMAL)
flat in vec4 vNormal;
flat in vec4 vColor;
flat in vec2 vShine;
in vec3 vToCamera;
void main() {
    vec3 c = vColor.rgb + Shine(vNormal.xyz, vNormal.w, vToCamera, vShine);
    fragColor = vec4(min(mix(uFogColor.rgb, c, clamp(vFog, 0.0, 1.0)), vec3(1.0)), vColor.a);
}
#else
in vec3 vNormal;
#ifdef SHINE
in vec3 vToCamera;
#endif
COLOR_VARYING in vec4 vColor;
COLOR_VARYING in vec4 vShadowColor;
flat in vec4 vParams;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = dot(n, uLight);
    float t = clamp(ndl * uToon.x + uToon.y, 0.0, 1.0);
    float lit = t * t * (3.0 - 2.0 * t);
    vec3 c = mix(vShadowColor.rgb, vColor.rgb, lit);
#ifdef SHINE
    c += Shine(n, ndl, vToCamera, vParams.x * vec2(1.0, 0.55 * (0.35 + 0.65 * lit)));
#endif
    c = mix(c, vColor.rgb, vParams.y);
    c = mix(uFogColor.rgb, c, clamp(vFog, 0.0, 1.0));
    fragColor = vec4(min(c, vec3(1.0)), vColor.a);
}
#endif
)";

// 16 floats of matrix, 4 for each of the two colours and 4 parameters make 28, or 112 bytes. This
// has to equal sizeof(Instance), because Flush computes a batch's byte offset from that size.
constexpr GLsizei kInstanceStride = sizeof(float) * 28;

}  // namespace

// The defines go in front of both stages, so the outputs of one and the inputs of the other are
// switched together. A variant need not use all of these uniforms: the faceted one, for instance,
// has no use for uCamera.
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

// Uniform values belong to a program, so they are set again for each variant that is bound, and
// the program must be bound before the first glUniform call.
void ToonPipeline::Variant::Use(const FrameView& view) const {
    program.Use();
    glUniformMatrix4fv(uView, 1, GL_FALSE, view.view.m);
    glUniformMatrix4fv(uProjection, 1, GL_FALSE, view.projection.m);
    // The shaders take dot(n, uLight) as a cosine, and the half-vector shortcut in Shine holds
    // only for a light vector of length 1.
    const Vector3 l = Normalize(view.lightDirection);
    glUniform3f(uLight, l.x, l.y, l.z);
    glUniform3f(uCamera, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    // smoothstep(edge - softness, edge + softness, N.L) = smoothstep's t over a line in N.L.
    const float width = std::max(2.0f * view.toonSoftness, 1e-6f);
    // With edge 0.1 and softness 0.05 the width is 0.1 and the line is 10 * N.L - 0.5: it reaches
    // 0 at N.L = 0.05 and 1 at 0.15. The minimum width turns a softness of 0 into a hard step
    // instead of a division by zero.
    glUniform2f(uToon, 1.0f / width, (view.toonSoftness - view.toonEdge) / width);
    glUniform4f(uFogColor, view.fog.color.r, view.fog.color.g, view.fog.color.b, 1.0f);
    // The vertex shader makes a factor of these: with start 10 and end 50, a point 20 in front of
    // the camera gets (50 - 20) / 40 = 0.75, so it keeps three quarters of its own colour.
    glUniform3f(uFog, view.fog.startDistance, view.fog.endDistance, view.fog.enabled ? 1.0f : 0.0f);
}

// Releases what an earlier call built, so it can be called again. The chain stops at the first
// variant that fails, leaving that one's message in `error`, and the programs built before it are
// released.
bool ToonPipeline::Create(bool gles, std::string& error) {
    Destroy();
    if (!smooth_.Create("toon", "", gles, error) || !shiny_.Create("toon (shiny)", "#define SHINE 1\n", gles, error) ||
        !flatShiny_.Create("toon (flat, shiny)", "#define SHINE 1\n#define FLAT_NORMAL 1\n#define FLAT_COLOR 1\n", gles, error) ||
        !faceted_.Create("toon (faceted)", "#define FACETED 1\n", gles, error)) {
        Destroy();
        return false;
    }
    glGenBuffers(2, instanceVbo_);
    return true;
}

// The map holds positions in batches_, so clearing one without the other would leave keys pointing
// at batches that are gone. Instances added but not yet flushed are dropped.
void ToonPipeline::Destroy() {
    for (Variant* v : {&smooth_, &shiny_, &flatShiny_, &faceted_}) v->program.Destroy();
    if (instanceVbo_[0]) glDeleteBuffers(2, instanceVbo_);
    instanceVbo_[0] = instanceVbo_[1] = 0;
    batches_.clear();
    batchIndex_.clear();
}

// Returns a position rather than a pointer, as a later push_back may move the batches.
size_t ToonPipeline::BatchFor(const Key& key) {
    auto it = batchIndex_.find(key);
    if (it == batchIndex_.end()) {
        // The size before the push_back is the new batch's position, so the two steps belong
        // together.
        it = batchIndex_.emplace(key, batches_.size()).first;
        batches_.push_back({});
    }
    return it->second;
}

// The batch stores the mesh's address, so the mesh has to stay alive and in place until the Flush
// that draws it. A mesh not yet created, or an empty range, adds nothing.
void ToonPipeline::Add(const GpuMesh& mesh, SubMesh range, const Matrix4x4& model, const ToonMaterial& material, bool piece) {
    if (!mesh.IsCreated() || range.indexCount == 0) return;
    // The order is multiplied by 4 to keep the two low bits free: a transparent material of order
    // 2 gives 1 + 8 = 9. Materials that differ in these three settings therefore never share a
    // batch.
    const int flags = (material.transparent ? 1 : 0) | (material.doubleSided ? 2 : 0) | (material.drawOrder * 4);
    // A piece's range changes from frame to frame: it keeps one batch per mesh, so the batches
    // kept across frames do not grow with every range drawn. A second piece of the same mesh
    // in one frame with another range takes the batch of its exact range.
    size_t index = piece ? BatchFor({&mesh, kPiece, 0, flags}) : BatchFor({&mesh, range.firstIndex, range.indexCount, flags});
    // An empty piece batch still holds the range of an earlier frame, which the first piece of
    // this frame may overwrite. Once it has instances its range is fixed until the flush, since
    // one draw covers one range.
    if (piece && !batches_[index].instances.empty() && (batches_[index].part.firstIndex != range.firstIndex || batches_[index].part.indexCount != range.indexCount))
        index = BatchFor({&mesh, range.firstIndex, range.indexCount, flags});
    Batch& b = batches_[index];
    // Written on each Add and not just for a new batch, because the piece batch takes a new range
    // under an unchanged key.
    b.mesh = &mesh;
    b.part = range;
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

// One shiny instance moves the whole batch to a shiny variant; its neighbours with shine 0 get
// zero weights there and look the same. A flat mesh with vertex colours cannot use the flat shiny
// variant, which takes one colour per triangle from a single vertex and would lose the blend
// between them.
const ToonPipeline::Variant& ToonPipeline::VariantFor(const Batch& b) const {
    // Back faces of double-sided meshes need the pixel shader's facing flip; shine needs
    // per-pixel view vectors.
    bool shine = false;
    for (const Instance& inst : b.instances) shine = shine || inst.params[0] > 0.0f;
    const bool faceted = b.mesh->Faceted() && !b.doubleSided;
    if (shine) return faceted && !b.mesh->HasVertexColors() ? flatShiny_ : shiny_;
    return faceted ? faceted_ : smooth_;
}

// Counts batches with instances still waiting, so it has to be read before Flush empties them.
size_t ToonPipeline::BatchCount() const {
    size_t n = 0;
    for (const Batch& b : batches_) n += b.instances.empty() ? 0 : 1;
    return n;
}

// Handles one of the two passes and leaves the other's instances waiting. With nothing to draw it
// returns before touching any GL state.
void ToonPipeline::Flush(const FrameView& view, bool transparent, FrameStats& stats, int handOffTriangles) {
    // One upload for the pass, batches in draw order.
    picked_.clear();
    for (size_t i = 0; i < batches_.size(); ++i)
        if (!batches_[i].instances.empty() && batches_[i].transparent == transparent) picked_.push_back(i);
    if (picked_.empty()) return;
    const Vector3 eye = view.cameraPosition;
    for (size_t i : picked_) {
        Batch& b = batches_[i];
        // The reach is distance plus the radius scaled by the longest matrix column, so uneven
        // scaling cannot make it too small: an instance 10 away, scaled by (1, 2, 1) with radius
        // 3, reaches 10 + 2 * 3 = 16.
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
        // The draw order decides first in both passes. At equal order two transparent batches
        // compare as equal, and the stable sort then leaves them by batch index.
        if (x.drawOrder != y.drawOrder) return x.drawOrder < y.drawOrder;
        return !transparent && x.farReach < y.farReach;
    });
    upload_.clear();
    order_.clear();
    // Remembers where each batch starts in the shared buffer: batches of 3, 1 and 5 instances
    // start at 0, 3 and 4.
    for (size_t i : picked_) {
        order_.push_back({i, upload_.size()});
        upload_.insert(upload_.end(), batches_[i].instances.begin(), batches_[i].instances.end());
    }

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_[transparent ? 1 : 0]);
    glBufferData(GL_ARRAY_BUFFER, upload_.size() * sizeof(Instance), upload_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const Variant* current = nullptr;
    int sinceHandOff = 0;   // triangles submitted since the last flush
    for (auto [batchIndex, first] : order_) {
        const Batch& b = batches_[batchIndex];
        const Variant* variant = &VariantFor(b);
        if (variant != current) {
            variant->Use(view);
            current = variant;
        }
        if (b.transparent) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that blending onto an opaque target keeps it opaque:
            // 0.5 over 1 gives 0.5 + 0.5 * 1 = 1, where the colour factors would give 0.25 + 0.5 =
            // 0.75.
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
        // An instanced draw without a base instance starts at the attribute pointers, so they are
        // moved to the batch's first instance. They are stored in the mesh's vertex array, which
        // several batches may share, and so are set before each draw.
        const size_t base = first * sizeof(Instance);
        for (GLuint k = 0; k < GpuMesh::kInstanceVec4s; ++k)   // enabled, per instance: set up by GpuMesh
            glVertexAttribPointer(GpuMesh::kFirstInstanceLocation + k, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<const void*>(base + k * 4 * sizeof(float)));
        const GLsizei count = static_cast<GLsizei>(b.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.part.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(size_t(b.part.firstIndex) * sizeof(uint32_t)), count);
        ++stats.drawCalls;
        stats.meshInstances += count;
        stats.triangles += count * int(b.part.indexCount / 3);
        sinceHandOff += count * int(b.part.indexCount / 3);
        // A batch is not split: with a limit of 1000, two batches of 600 triangles cause one
        // flush, after the second. glFlush does not wait for the drawing to finish.
        if (handOffTriangles > 0 && sinceHandOff >= handOffTriangles) {
            glFlush();
            sinceHandOff = 0;
        }
    }
    // A depth mask left off would also block a later clear of the depth buffer.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Without this the same instances would be drawn again next frame. The batches stay, with
    // their capacity.
    for (size_t i : picked_) batches_[i].instances.clear();
}

}  // namespace swell::gl
