// The soft toon-lit mesh pass. Each instance carries its model matrix and material colours,
// so every object sharing a mesh part (and blend mode) is one instanced draw, whatever its
// colours: a mesh of two parts is two draws however many objects wear it.
// Lighting: one directional light; colour = mix(_SColor, _Color, smoothstep around N.L),
// an optional rim + highlight for shiny things, then linear fog by view depth.
// Meshes whose triangles are flat (each triangle's normals equal: planes, boxes) and that
// are not shiny are lit per vertex by a variant of the same shader, which is exact for them
// and leaves the pixel shader one fog mix; flat shiny ones (the sea, which alone covers
// half the screen) are lit once per triangle too, their pixels adding only the highlight
// and rim, which follow the view.
// Only shiny batches run the rim and highlight code: llvmpipe shades both sides of a branch.
// Opaque batches draw nearest-first by how far their farthest instance reaches (its distance
// plus its bounding radius): what stands on the big surfaces around it (the sea) is drawn
// before them, so the depth test skips their hidden pixels (software rasterisers and phones
// pay for every shaded pixel).
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/FrameStats.h"
#include "platform/backend/gl/FrameView.h"
#include "platform/backend/gl/GpuMesh.h"
#include "platform/backend/gl/Shader.h"

namespace swell::gl {

struct ToonMaterial {
    Color color{1, 1, 1, 1};            // "_Color": the lit side
    Color shadowColor{0.6f, 0.6f, 0.75f, 1}; // "_SColor": the side away from the light
    float shine = 0.0f;                 // 0..1: rim light and a sharp highlight (coins, metal)
    float unlit = 0.0f;                 // 0..1: 1 shows `color` flat, without light or shadow
    bool transparent = false;           // alpha-blended, drawn after opaque meshes, no depth writes
    bool doubleSided = false;           // drawn without back-face culling (thin banners)
    // Opaque meshes draw in rising order (then first use). Give large background surfaces
    // (the sea) a higher order so what stands on them hides their pixels early.
    int drawOrder = 0;
};

class ToonPipeline {
public:
    bool Create(bool gles, std::string& error);
    void Destroy();

    // One instance of the mesh's index range `range` (a part, or, with `piece`, a range that
    // changes from frame to frame), in its batch.
    void Add(const GpuMesh& mesh, SubMesh range, const Matrix4x4& model, const ToonMaterial& material, bool piece = false);
    // Draws the opaque batches, or the transparent ones, and empties those. With
    // `handOffTriangles` above 0 the driver is flushed each time about that many triangles
    // were submitted since the last hand-off (see GlRenderer::EndWorld).
    void Flush(const FrameView& view, bool transparent, FrameStats& stats, int handOffTriangles = 0);
    size_t BatchCount() const;
    size_t KeptBatchCount() const { return batches_.size(); }   // with no instances this frame too

private:
    struct Instance {
        float model[16];
        Color color;
        Color shadowColor;
        float params[4];   // shine, unlit
    };
    struct Batch {
        const GpuMesh* mesh = nullptr;
        SubMesh part;
        bool transparent = false;
        bool doubleSided = false;
        int drawOrder = 0;
        float farReach = 0;   // this frame: the farthest any instance reaches from the camera
        std::vector<Instance> instances;
    };
    struct Key {
        const GpuMesh* mesh;
        uint32_t firstIndex, indexCount;
        int flags;   // transparent | doubleSided << 1 | drawOrder << 2
        bool operator==(const Key&) const = default;
    };
    static constexpr uint32_t kPiece = ~0u;   // Key::firstIndex of a mesh's piece batch
    size_t BatchFor(const Key& key);
    struct KeyHash {
        size_t operator()(const Key& k) const {
            // Mixed in 64 bits and folded, so a 32-bit size_t (the web build) keeps the range.
            const uint64_t mix = ((uint64_t(k.firstIndex) << 32 | k.indexCount) * 0x85EBCA77C2B2AE63ull) ^
                                 (uint64_t(uint32_t(k.flags)) * 0x9E3779B97F4A7C15ull);
            return std::hash<const void*>()(k.mesh) ^ size_t(mix ^ (mix >> 32));
        }
    };

    struct Variant {
        ShaderProgram program;
        GLint uView = -1, uProjection = -1, uLight = -1, uCamera = -1, uToon = -1, uFogColor = -1, uFog = -1;
        bool Create(const char* name, const std::string& defines, bool gles, std::string& error);
        void Use(const FrameView& view) const;   // binds it with the frame's camera, light and fog
    };
    const Variant& VariantFor(const Batch& b) const;

    // Lit per pixel; with the rim and highlight; the same for flat meshes; lit per vertex.
    Variant smooth_, shiny_, flatShiny_, faceted_;
    // The opaque pass's instances and the transparent pass's: refilling a buffer the frame
    // already draws from makes the driver finish those draws first (a stall mid-frame).
    GLuint instanceVbo_[2] = {};
    std::unordered_map<Key, size_t, KeyHash> batchIndex_;   // to its batch
    std::vector<Batch> batches_;       // kept across frames so their vectors keep capacity
    std::vector<Instance> upload_;
    std::vector<size_t> picked_;                      // per-pass scratch, kept for its capacity
    std::vector<std::pair<size_t, size_t>> order_;   // batch, first instance in upload_
};

}  // namespace swell::gl
