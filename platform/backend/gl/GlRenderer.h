// The frame renderer over a current GL context. A frame is collected, then drawn in a fixed
// order at EndFrame: opaque meshes, the gradient sky behind them (on the far plane),
// transparent meshes, particles, UI. Meshes
// are batched by mesh (and blend mode) and drawn instanced, so a frame costs a handful of
// draw calls however many objects it shows (llvmpipe and phones pay per draw call).
//
// Meshes wholly outside the view (bounding sphere against the six frustum planes) are
// dropped at DrawMesh: llvmpipe shades vertices on the calling thread, and most of a level's
// objects sit ahead of or behind the camera.
//
// Create it after the context and destroy it before the context: it owns GL objects.
// ReleaseGpuObjects() lets go of every GL object (a lost WebGL context, a context about to
// be destroyed and made again) and Recreate() builds the passes anew from the same
// definition; meshes are the caller's to create again (their ids stop resolving).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/gl/FrameStats.h"
#include "platform/backend/gl/FrameView.h"
#include "platform/backend/gl/GpuMesh.h"
#include "platform/backend/gl/ParticlePass.h"
#include "platform/backend/gl/SkyPass.h"
#include "platform/backend/gl/ToonPipeline.h"
#include "platform/backend/gl/UiBatch.h"

namespace swell::gl {

// Names a mesh the renderer holds; a destroyed mesh's id stops resolving. Zero means none.
struct MeshId {
    uint32_t index = 0;
    uint16_t generation = 0;
    explicit operator bool() const { return index != 0; }
};

struct GlRendererDef {
    bool gles = false;   // use the GL ES shader variant (take it from GlContext::IsGles)
    FontDef font;
};

class GlRenderer {
public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Create(const GlRendererDef& def, std::string& error);
    void Destroy();
    bool IsCreated() const { return created_; }
    void ReleaseGpuObjects() { Destroy(); }
    bool Recreate(std::string& error) { return Create(GlRendererDef(def_), error); }

    // `dynamic` meshes are meant for UpdateMesh every frame (wave strips).
    MeshId CreateMesh(const Mesh& mesh, bool dynamic = false);
    void UpdateMesh(MeshId id, const Mesh& mesh);
    void DestroyMesh(MeshId id);
    bool IsValid(MeshId id) const { return Resolve(id) != nullptr; }

    // Starts collecting a frame drawn over `width` x `height` pixels; clears depth, and
    // colour unless the sky will cover every pixel (desktop GL with a sky set).
    void BeginFrame(int width, int height, const FrameView& view);
    // Kept across frames; empty: none. Set it before BeginFrame.
    void SetSky(const SkyGradient& sky) { sky_ = sky; }
    // Draws part `part` of the mesh (see Mesh::subMeshes); a part it does not have draws nothing.
    void DrawMesh(MeshId id, const Matrix4x4& model, const ToonMaterial& material, size_t part = 0);
    // Draws the index range `range` of the mesh (clipped to its indices): a piece of it.
    void DrawMesh(MeshId id, const Matrix4x4& model, const ToonMaterial& material, SubMesh range);
    // Whether the box from `lo` to `hi` in a model's space can show in this frame's view
    // (false only when it lies wholly outside one of the view's planes). After BeginFrame.
    bool BoxInView(const Matrix4x4& model, Vector3 lo, Vector3 hi) const;
    // Distance of the mesh's farthest vertex from its origin; 0 for no mesh.
    float BoundingRadius(MeshId id) const {
        const MeshSlot* slot = Resolve(id);
        return slot ? slot->gpu.BoundingRadius() : 0.0f;
    }
    size_t PartCount(MeshId id) const {
        const MeshSlot* slot = Resolve(id);
        return slot ? slot->gpu.PartCount() : 0;
    }
    void DrawParticle(const Particle& particle) { particles_.Add(particle); }
    UiBatch& Ui() { return ui_; }
    // Draws the draw-call count and other numbers of the previous frame at `at` (pixels).
    void DrawStatsOverlay(Vector2 at, float sizePx = 22.0f);
    // Draws the collected frame; its numbers stay readable until the next EndFrame.
    const FrameStats& EndFrame();
    // EndFrame in two steps, so the world can go to one target and the UI to another:
    // the meshes, sky and particles, then the UI over a `width` x `height` target.
    void EndWorld();
    const FrameStats& EndUi(int width, int height);
    const FrameStats& LastFrameStats() const { return last_; }
    int FrameWidth() const { return width_; }
    // On: every pass is finished and timed into FrameStats::passMs (the render bench's
    // breakdown; it stalls the pipeline, so leave it off in the game).
    bool timePasses = false;
    int FrameHeight() const { return height_; }

private:
    struct MeshSlot {
        GpuMesh gpu;
        uint16_t generation = 1;
        bool live = false;
    };
    MeshSlot* Resolve(MeshId id);
    const MeshSlot* Resolve(MeshId id) const;

    bool created_ = false;
    GlRendererDef def_;
    FrameStats stats_;   // this frame's, until EndUi
    std::vector<std::unique_ptr<MeshSlot>> meshes_;   // stable addresses: batches point at them
    std::vector<uint32_t> freeSlots_;
    SkyPass skyPass_;
    ToonPipeline toon_;
    ParticlePass particles_;
    UiBatch ui_;
    SkyGradient sky_;
    FrameView view_;
    Vector4 frustum_[6];   // this frame's planes, world space, inside where dot(plane, p) >= 0
    int culled_ = 0;    // meshes dropped this frame
    FrameStats last_;
    int width_ = 0, height_ = 0;
    double passStart_ = 0;   // while timing passes: when the running pass began (seconds)
    float clearMs_ = 0;
    void EndPass(FrameStats::Pass pass);
    bool SphereInView(const MeshSlot& slot, const Matrix4x4& model);
};

}  // namespace swell::gl
