// Draws the running scene through the GL frame renderer, once per frame as the scene's
// render system. What it reads, each frame:
// - the first enabled Camera (position, rotation, field of view, clip planes, background)
//   and the GradientSky on its object;
// - every enabled MeshRenderer / SkinnedMeshRenderer on an active object: its mesh (uploaded
//   on first sight and again when `version` changes; its coarse stand-in while it is small
//   on screen), each part with its material slot of the drawn list (the own list once made,
//   else the shared one); "_Color" and "_SColor" by shader kind: "toon", "shiny" (rim +
//   highlight), "unlit", "water" (a little gloss); any alpha below 1 blends;
// - RenderSettings (fog, light direction) and every playing ParticleSystem's particles;
// - every Canvas, lowest sortingOrder first, walking its hierarchy in child order: Image
//   (its sprite from the registry the UI batch was given, colour, fill), Text, Scrollbar, and a Button's
//   pressed state; then drawOverlay (the ad network) and the stats.
//
// Handedness: the scene is y up with +z forward and +x right (left-handed); GL is
// right-handed. Positions and matrices are mirrored in z on the way in (M' = S M S) so the
// screen shows +x to the right as the scene means it. Mesh data is mirrored on upload and
// its winding reversed.
//
// No scene object pointer is kept past the frame; meshes are cached by weak reference.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/gl/GlContext.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/ScaledTarget.h"
#include "platform/backend/gl/WaveStrip.h"
#include "platform/core/Scene.h"

namespace swell {
struct Mesh;
class HeightStripRenderer;
class GameObject;
class Camera;
class Canvas;
class ParticleSystem;
class Renderer;
}

namespace swell::gl {

class GlSceneRenderer final : public FrameSystem {
public:
    // `renderer` must be created; `context` is only used for its frame and size.
    GlSceneRenderer(Scene& scene, GlRenderer& renderer, GlContext& context);
    ~GlSceneRenderer() override;

    // The scene's render step: binds the context's frame and draws the scene into it. The
    // frame stays bound, so the caller can ReadPixels() before EndFrame() presents it.
    void Render() override;
    // Draws the scene over a `width` x `height` target that the caller has bound.
    const FrameStats& DrawScene(int width, int height);
    const FrameStats& LastFrameStats() const { return last_; }

    bool enabled = true;      // off: Render draws nothing (frames that are not looked at)
    // The share of the frame's width and height the world is drawn at (0.25..1): below 1 the
    // meshes, sky and particles go to a smaller target that is stretched over the frame,
    // and the UI is drawn over it at full resolution (a cheaper frame on a slow device).
    float renderScale = 1.0f;

    // Lets go of every GPU object: the renderer's passes and every mesh uploaded for the
    // scene (call it with the context current, or after the context was lost, when the GL
    // calls do nothing). The next frame builds them all again from the scene; until a
    // rebuild succeeds frames draw nothing (the failure is logged once).
    void ReleaseGpuObjects();
    bool showStats = false;   // draw-call overlay in the top-left corner
    // Drawn over the scene's canvases, before the stats (the ad network's banner and overlay).
    std::function<void(UiBatch& ui, int width, int height)> drawOverlay;

private:
    MeshId ResolveMesh(const std::shared_ptr<const Mesh>& mesh);
    MeshId ResolveStrip(const HeightStripRenderer& r);
    void DrawWorld(int width, int height);
    void DrawUi();
    void DrawUiNode(const GameObject& obj, bool isCanvasRoot);
    void SweepMeshes();
    void ForgetMeshes();
    bool EnsureCreated();

    Scene& scene_;
    GlRenderer& renderer_;
    GlContext& context_;
    struct CachedMesh {
        std::weak_ptr<const Mesh> source;
        MeshId id;
        uint32_t version = 0;
    };
    std::unordered_map<const Mesh*, CachedMesh> meshes_;
    // One smooth strip mesh per wave renderer, rebuilt when its heights change.
    struct CachedStrip {
        std::unique_ptr<WaveStrip> strip;
        MeshId id;
        uint32_t version = 0;
        size_t columns = 0;
        bool seen = false;
    };
    std::unordered_map<uint64_t, CachedStrip> strips_;
    FrameStats last_;
    ScaledTarget scaled_;          // the world's target while renderScale < 1
    bool recreateFailed_ = false;  // logged; tried again every frame
    // Per-frame lists, kept so a frame allocates nothing once they have grown.
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> systems_;
    std::vector<Canvas*> canvases_;
};

}  // namespace swell::gl
