/*
 * Turns the scene's components into draw calls on a GlRenderer and keeps uploaded copies of their
 * meshes in step with the scene. DrawScene drives a frame in a fixed order: make sure the renderer
 * exists, pick the world's target, collect and draw the world, stretch it if it was drawn small,
 * draw the UI at full size, then drop meshes that went unused. DrawWorld gets mesh ids from two
 * caches, one keyed by mesh address and one by strip renderer id, which ResolveMesh and
 * ResolveStrip fill and SweepMeshes trims. Scene math stays left-handed until a value is handed to
 * the GL renderer, where it is mirrored in z.
 */
#include "platform/backend/gl/GlSceneRenderer.h"

#include "platform/backend/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/MeshPrimitives.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/HeightStripRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace swell::gl {
namespace {

// Scene (left-handed) point to GL (right-handed): mirror z.
Vector3 MirrorZ(Vector3 v) { return {v.x, v.y, -v.z}; }

Matrix4x4 LocalMatrix(const Transform& t) { return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale()); }
// World matrix in scene space, through the parents (exact for non-uniform parent scale).
Matrix4x4 WorldMatrix(const Transform& t) { return t.parent() ? WorldMatrix(*t.parent()) * LocalMatrix(t) : LocalMatrix(t); }
// S * m * S with S = diag(1, 1, -1, 1).
Matrix4x4 MirrorZ(Matrix4x4 m) {
    // At i = 2 the diagonal entry is negated twice and so keeps its sign. The other entries of row
    // 2 and column 2 flip once, so a z translation of 5 becomes -5 while a z scale of 2 stays 2.
    for (int i = 0; i < 4; ++i) {
        m(2, i) = -m(2, i);
        m(i, 2) = -m(i, 2);
    }
    return m;
}

// Starts from the default toon look and changes what the material asks for; a shader name not
// matched below, such as "toon", keeps the defaults for shine and unlit. Without "_SColor" the
// shadow colour is derived from the main one at 0.65.
ToonMaterial ToToon(const Material* m) {
    ToonMaterial t;   // a missing material draws plain white, lit
    if (!m) return t;
    t.color = m->GetColor("_Color");
    t.shadowColor = m->HasProperty("_SColor") ? m->GetColor("_SColor") : Scale(t.color, 0.65f);
    if (m->shader == "shiny") t.shine = 1.0f;
    else if (m->shader == "water") t.shine = 0.25f;
    else if (m->shader == "unlit") t.unlit = 1.0f;
    // A colour a hair under full alpha (0.9995, say) still counts as opaque and stays out of the
    // blended batches.
    t.transparent = t.color.a < 0.999f;
    return t;
}

// Maps the scene's fill enum to the renderer's by name, so the two enums need not share an order.
// The amount is passed on as it is, without clamping.
UiFill ToFill(const swell::Image& img) {
    UiFill f;
    f.amount = img.fillAmount;
    switch (img.fillMethod) {
        case swell::FillMethod::None: f.method = gl::FillMethod::None; break;
        case swell::FillMethod::Horizontal: f.method = gl::FillMethod::Horizontal; break;
        case swell::FillMethod::Vertical: f.method = gl::FillMethod::Vertical; break;
        case swell::FillMethod::Radial: f.method = gl::FillMethod::Radial; break;
    }
    return f;
}

constexpr float kDegToRad = 3.14159265f / 180.0f;

// Curve samples between column centres: about 160 along a strip keep a hump smooth (against
// 240, a level's frames differ only in single pixels along the strip's outline); more only
// cost vertices and thin triangles, which llvmpipe shades block by block, each block once
// per triangle touching it (a strip is rebuilt and uploaded whenever its heights change,
// which is every frame of a race).
int StripSamplesPerColumn(size_t columns) {
    // Rounds 160 / columns and keeps it within 1 to 4: 40 columns give 4, 64 give 3 (from 2.5),
    // 200 give 1 (from 0.8). The inner max keeps zero columns from dividing by zero.
    return std::clamp(int(std::lround(160.0 / double(std::max<size_t>(columns, 1)))), 1, 4);
}

}  // namespace

GlSceneRenderer::GlSceneRenderer(Scene& scene, GlRenderer& renderer, GlContext& context)
    : scene_(scene), renderer_(renderer), context_(context) {
    // The scene holds this pointer until the destructor takes it back, so the scene and the
    // renderer must both outlive this object.
    scene_.AddSystem(this);
}

GlSceneRenderer::~GlSceneRenderer() {
    // Unregister first, so the scene no longer refers to this object while its meshes go.
    scene_.RemoveSystem(this);
    ForgetMeshes();
}

// Destroys the cached meshes and empties both caches together. An entry left behind would keep a
// non-zero id with a matching version, and the resolve methods would go on returning it although
// it no longer names a mesh.
void GlSceneRenderer::ForgetMeshes() {
    for (auto& [ptr, cached] : meshes_) renderer_.DestroyMesh(cached.id);
    for (auto& [key, cached] : strips_) renderer_.DestroyMesh(cached.id);
    meshes_.clear();
    strips_.clear();
}

// The meshes are given back while the renderer still holds their slots, then the renderer itself
// is torn down. The next DrawScene rebuilds the passes through EnsureCreated, and the empty caches
// make it upload the meshes again.
void GlSceneRenderer::ReleaseGpuObjects() {
    ForgetMeshes();
    scaled_.Destroy();
    renderer_.ReleaseGpuObjects();
}

// Costs one check while the renderer exists. After a failure it tries again on each call but logs
// just the first of a run; a success resets the flag, so a later loss is reported anew.
bool GlSceneRenderer::EnsureCreated() {
    if (renderer_.IsCreated()) return true;
    std::string error;
    if (!renderer_.Recreate(error)) {
        if (!recreateFailed_) Log::Error("render: cannot rebuild the renderer: " + error);
        recreateFailed_ = true;
        return false;
    }
    recreateFailed_ = false;
    return true;
}

void GlSceneRenderer::Render() {
    if (!enabled) return;
    context_.BeginFrame();
    DrawScene(context_.Width(), context_.Height());
}

// Returns the GL mesh for a scene mesh, uploading it when it is new or its version has changed. A
// null mesh gives the zero id, which DrawWorld skips.
MeshId GlSceneRenderer::ResolveMesh(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return {};
    CachedMesh& cached = meshes_[mesh.get()];
    // The key is a bare address, which a new mesh can reuse after the old one is freed. The weak
    // reference tells them apart: an expired or different source means the cached id belongs to
    // another mesh. A fresh entry counts as stale too, but has no id yet.
    const bool stale = cached.source.expired() || cached.source.lock() != mesh;
    if (cached.id && !stale && cached.version == mesh->version) return cached.id;
    // Mirror into GL's handedness: z negated, winding reversed, each part kept in its range.
    Mesh data;
    data.positions.reserve(mesh->positions.size());
    for (const Vector3& p : mesh->positions) data.positions.push_back(MirrorZ(p));
    for (const Vector3& n : mesh->normals) data.normals.push_back(Normalize(MirrorZ(n)));
    // Colours are taken over when there is one per vertex; otherwise the copy goes without.
    if (mesh->colors.size() == mesh->positions.size()) data.colors = mesh->colors;
    const size_t vertices = data.positions.size();
    for (size_t part = 0; part < mesh->SubMeshCount(); ++part) {
        const SubMesh range = mesh->GetSubMesh(part);
        const size_t first = data.indices.size();
        // The sum is made in size_t, so a large first index plus count cannot wrap in 32 bits, and
        // it is then cut to the indices that exist.
        const size_t end = std::min<size_t>(size_t(range.firstIndex) + range.indexCount, mesh->indices.size());
        // A trailing incomplete triangle is dropped: with 8 indices, t takes 0 and 3 and stops at
        // 6.
        for (size_t t = range.firstIndex; t + 2 < end; t += 3) {
            const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
            if (a >= vertices || b >= vertices || c >= vertices) continue;
            // Mirroring one axis turns a triangle inside out; swapping two corners turns it back,
            // so 0, 1, 2 is stored as 0, 2, 1.
            data.indices.insert(data.indices.end(), {a, c, b});
        }
        // The new range counts the triangles that were kept. An empty part is still pushed,
        // because part numbers pick material slots and must not shift.
        data.subMeshes.push_back({uint32_t(first), uint32_t(data.indices.size() - first)});
    }
    // This runs on the mirrored positions and reversed triangles, so the computed normals fit the
    // data being uploaded.
    if (data.normals.size() != data.positions.size()) ComputeSmoothNormals(data);
    if (cached.id && !stale) {
        renderer_.UpdateMesh(cached.id, data);   // a changed dynamic mesh
    } else {
        if (cached.id) renderer_.DestroyMesh(cached.id);
        // A fresh entry has version 0, so a mesh first seen with another version has already been
        // changed and is created as dynamic.
        cached.id = renderer_.CreateMesh(data, cached.version != mesh->version);
    }
    cached.source = mesh;
    cached.version = mesh->version;
    return cached.id;
}

// Returns the GL mesh of a height strip, building it on first sight. With no heights it returns
// before marking the entry as seen, so SweepMeshes frees any strip built earlier for this
// renderer.
MeshId GlSceneRenderer::ResolveStrip(const HeightStripRenderer& r) {
    auto heights = r.Heights();
    if (heights.empty()) return {};
    CachedStrip& c = strips_[r.GetInstanceId()];
    c.seen = true;
    // The column count fixes the strip's layout, so a new count needs a new strip and mesh. With
    // the same count, a changed version just refills the existing mesh below.
    if (!c.strip || c.columns != heights.size()) {
        if (c.id) renderer_.DestroyMesh(c.id);
        c.strip = std::make_unique<WaveStrip>(WaveStripDef{.columns = int(heights.size()), .columnWidth = r.columnSpacing,
                                                           .depth = r.depth, .baseY = r.baseY,
                                                           .samplesPerColumn = StripSamplesPerColumn(heights.size())});
        c.id = renderer_.CreateMesh(c.strip->Build(heights), true);
        c.columns = heights.size();
        c.version = r.version();
        return c.id;
    }
    if (c.version != r.version()) {
        renderer_.UpdateMesh(c.id, c.strip->Build(heights));
        c.version = r.version();
    }
    return c.id;
}

// Frees strips that the last DrawWorld did not resolve, which includes those of disabled
// renderers, and meshes whose owner has let them go. An ordinary mesh that is merely not drawn
// stays cached. The erase result is used as the next iterator, since erasing invalidates the
// current one.
void GlSceneRenderer::SweepMeshes() {
    for (auto it = strips_.begin(); it != strips_.end();) {
        if (!it->second.seen) {
            renderer_.DestroyMesh(it->second.id);
            it = strips_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            renderer_.DestroyMesh(it->second.id);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlSceneRenderer::DrawWorld(int width, int height) {
    cameras_.clear();
    scene_.FindComponentsInScene(cameras_);
    Camera* camera = nullptr;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) {
            camera = c;
            break;
        }

    FrameView view;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    SkyGradient sky;
    if (camera) {
        Transform& t = camera->transform();
        const Vector3 p = t.position();
        // The camera's scale is left out on purpose: RigidInverse needs a matrix of rotation and
        // translation alone, and the mirror on both sides keeps it so.
        const Matrix4x4 world = MirrorZ(Matrix4x4::TRS(p, t.rotation(), Vector3::One()));
        view.view = world.RigidInverse();
        view.projection = Matrix4x4::Perspective(camera->fieldOfViewDegrees, aspect, camera->nearClip, camera->farClip);
        view.cameraPosition = MirrorZ(p);
        view.clearColor = camera->backgroundColor;
        if (auto* g = camera->GetComponent<GradientSky>(); g && g->isActiveAndEnabled())
            for (const GradientColorKey& k : g->gradient.colorKeys())
                if (sky.keys.size() < SkyGradient::kMaxKeys) sky.keys.push_back({k.time, k.color});
    } else {
        // These points are given in GL space already, so nothing is mirrored. The 60 degrees must
        // match the fallback used for pixelsPerUnit below.
        view = MakeLookAtView({0, 1, 10}, {0, 1, 0}, 60.0f, aspect);
    }
    // Mirrored, then negated: a light shining straight down, (0, -1, 0), becomes (0, 1, 0), which
    // points towards the light.
    view.lightDirection = -Normalize(MirrorZ(RenderSettings::lightDirection), {0, -1, 0});
    view.fog = {.enabled = RenderSettings::fog, .color = RenderSettings::fogColor,
                .startDistance = RenderSettings::fogStartDistance, .endDistance = RenderSettings::fogEndDistance};
    // Set on each frame, even when empty, because the renderer keeps the sky: otherwise a disabled
    // GradientSky would go on showing.
    renderer_.SetSky(sky);
    renderer_.BeginFrame(width, height, view);
    // Pixels per world unit at one unit of distance, for picking the small spheres' mesh.
    const float pixelsPerUnit = float(height) * 0.5f / std::tan(0.5f * (camera ? camera->fieldOfViewDegrees : 60.0f) * kDegToRad);

    renderers_.clear();
    scene_.FindComponentsInScene(renderers_);
    // ResolveStrip sets the flag again for the strips it meets; those still false at the end of
    // the frame are freed by SweepMeshes.
    for (auto& [key, strip] : strips_) strip.seen = false;
    for (Renderer* r : renderers_) {
        if (!r->isActiveAndEnabled()) continue;
        const auto* stripRenderer = dynamic_cast<const HeightStripRenderer*>(r);
        MeshId mesh = stripRenderer ? ResolveStrip(*stripRenderer) : ResolveMesh(r->mesh);
        if (!mesh) continue;
        const auto& materials = r->DrawnMaterials();
        Matrix4x4 world = WorldMatrix(r->transform());
        if (!stripRenderer && r->mesh->coarse && r->mesh->coarseBelowPixels > 0) {
            // Small on screen (coins, far buoys): the coarse stand-in shows as much.
            const float radius = world.MaxAxisScale() * renderer_.BoundingRadius(mesh);
            // The camera position is mirrored back, as the world matrix is still in scene space.
            // The test below is radius * pixelsPerUnit / distance < threshold, multiplied out. At
            // 1080 pixels high and 60 degrees pixelsPerUnit is about 935, so a radius of 0.5 at
            // distance 20 covers about 23 pixels, and a threshold of 30 picks the coarse mesh. The
            // height is that of the world's target, so a lower renderScale switches sooner.
            const float distance = Length(world.Translation() - MirrorZ(view.cameraPosition));
            if (radius * pixelsPerUnit < r->mesh->coarseBelowPixels * std::max(distance, 1e-3f))
                if (MeshId coarse = ResolveMesh(r->mesh->coarse)) mesh = coarse;
        }
        if (stripRenderer)   // the strip mesh starts at x 0 with column 0 centred half a column in
            world = world * Matrix4x4::Translate({stripRenderer->firstColumnX - 0.5f * stripRenderer->columnSpacing, 0, 0});
        // Mirrored last, since the distance test and the strip's shift above work in scene space.
        const Matrix4x4 model = MirrorZ(world);
        if (stripRenderer) {   // the strip's segments from the first in view to the last
            const Material* m = materials.empty() ? nullptr : materials.front().get();
            const WaveStrip& strip = *strips_[stripRenderer->GetInstanceId()].strip;
            const int segments = strip.Segments();
            Vector3 lo, hi;
            auto inView = [&](int i) {
                strip.SegmentBounds(i, lo, hi);
                return renderer_.BoxInView(model, lo, hi);
            };
            // One scan runs from each end, so with segments 3 to 6 of 10 in view, first is 3 and
            // last is 6. Anything between the two is drawn without a test. If none is in view,
            // first ends at the segment count, the second scan does not run and nothing is drawn.
            int first = 0, last = segments - 1;
            while (first < segments && !inView(first)) ++first;
            while (last > first && !inView(last)) --last;
            if (first < segments) renderer_.DrawMesh(mesh, model, ToToon(m), strip.SegmentIndices(first, last));
            continue;
        }
        // Part i wears material slot i; a part past the last slot wears the last (nothing
        // vanishes for a short list), slots past the last part are not drawn.
        const size_t parts = renderer_.PartCount(mesh);
        // Parts are counted on the mesh chosen above, which may be the coarse one. With 3 parts
        // and 2 materials, parts 1 and 2 both wear slot 1.
        for (size_t part = 0; part < parts; ++part) {
            const Material* m = materials.empty() ? nullptr : materials[std::min(part, materials.size() - 1)].get();
            renderer_.DrawMesh(mesh, model, ToToon(m), part);
        }
    }

    systems_.clear();
    scene_.FindComponentsInScene(systems_);
    for (ParticleSystem* ps : systems_) {
        if (!ps->isActiveAndEnabled()) continue;
        // Positions get the mirror alone, not the transform of the system's object, so they are
        // taken as world space.
        for (const swell::Particle& p : ps->particles())
            renderer_.DrawParticle({.position = MirrorZ(p.position), .size = p.size, .color = p.color});
    }
}

// Draws an object's own components in their order, then its children, so children land on top. An
// inactive object or a nested canvas ends the walk for its whole subtree, while an object without
// a RectTransform draws nothing itself but still passes on to its children.
void GlSceneRenderer::DrawUiNode(const GameObject& obj, bool isCanvasRoot) {
    if (!obj.activeInHierarchy()) return;
    if (!isCanvasRoot && obj.GetComponent<Canvas>()) return;   // a nested canvas draws in its own turn
    UiBatch& ui = renderer_.Ui();
    const auto* rt = obj.GetComponent<RectTransform>();
    if (rt) {
        const Rect rect = rt->ScreenRect();
        const Canvas* canvas = rt->FindCanvas();
        const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        const Button* button = obj.GetComponent<Button>();
        const bool pressed = button && button->isActiveAndEnabled() && button->pressed();
        const bool inert = button && !button->interactable;
        for (const auto& c : obj.components()) {
            if (!c->enabled()) continue;
            if (const auto* img = dynamic_cast<const swell::Image*>(c.get())) {
                Color col = img->color;
                Rect r = rect;
                if (pressed) {   // pressed: darker and a little smaller, about its centre
                    col = Scale(col, 0.82f);
                    // Taking 3% off each side keeps the centre: a width of 200 at x 100 becomes
                    // 188 at x 106, still centred on 200. This touches images on the button's own
                    // object; its text and children keep their size.
                    r = {r.x + r.w * 0.03f, r.y + r.h * 0.03f, r.w * 0.94f, r.h * 0.94f};
                }
                // Moves the colour 60% of the way to grey and keeps its alpha: a channel at 1.0
                // ends at 0.76.
                if (inert) col = Lerp(col, Color{0.6f, 0.6f, 0.6f, col.a}, 0.6f);
                const UiFill fill = ToFill(*img);
                ui.DrawSprite({.sprite = img->sprite, .rect = r, .color = col, .fill = fill});
            } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                TextStyle st{.sizePx = text->fontSize * scale, .color = text->color, .verticalAlign = TextVAlign::Middle};
                st.align = text->align == swell::TextAlign::Left    ? gl::TextAlign::Left
                           : text->align == swell::TextAlign::Right ? gl::TextAlign::Right
                                                                    : gl::TextAlign::Center;
                if (text->outline) {
                    // The outline is 7.5% of the text size, so 40 pixel text gets 3 pixels; below
                    // 20 pixels the 1.5 minimum takes over. Outline and shadow carry the text's
                    // alpha, so they fade along with it.
                    st.outlinePx = std::max(1.5f, st.sizePx * 0.075f);
                    st.outlineColor = {0.08f, 0.12f, 0.3f, text->color.a};
                    st.shadowOffsetPx = {0, st.sizePx * 0.08f};
                    st.shadowColor = {0.05f, 0.08f, 0.25f, 0.35f * text->color.a};
                }
                ui.DrawText(text->text, rect, st);
            } else if (const auto* bar = dynamic_cast<const Scrollbar*>(c.get())) {
                const float radius = std::min(rect.w, rect.h) * 0.5f;
                ui.DrawRect({.rect = rect, .color = bar->trackColor, .cornerRadiusPx = radius});
                // The lower limit of 0.05 keeps a handle visible however long the content is.
                const float v = std::clamp(bar->value, 0.0f, 1.0f), size = std::clamp(bar->size, 0.05f, 1.0f);
                Rect handle = rect;
                if (rect.w >= rect.h) {   // horizontal: value 0 at the left
                    handle.w = rect.w * size;
                    // The handle travels over the track's free length: at width 200, size 0.25 and
                    // value 0.5 it is 50 wide and starts 75 in.
                    handle.x = rect.x + v * (rect.w - handle.w);
                } else {                  // vertical: value 0 at the bottom
                    handle.h = rect.h * size;
                    // Screen y grows downwards, hence 1 - v: at height 200 and size 0.25, value 0
                    // puts the handle 150 down, against the bottom.
                    handle.y = rect.y + (1.0f - v) * (rect.h - handle.h);
                }
                ui.DrawRect({.rect = handle, .color = bar->handleColor, .cornerRadiusPx = radius});
            }
        }
    }
    for (Transform* child : obj.transform.children()) DrawUiNode(child->gameObject(), false);
}

void GlSceneRenderer::DrawUi() {
    canvases_.clear();
    scene_.FindComponentsInScene(canvases_);
    // The sort is stable, so canvases of equal order keep the order in which the scene listed
    // them.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled()) DrawUiNode(c->gameObject(), true);
}

const FrameStats& GlSceneRenderer::DrawScene(int width, int height) {
    // Canvases get the full target size rather than the scaled world's, because the UI is drawn at
    // full resolution.
    Canvas::screenSize = {static_cast<float>(width), static_cast<float>(height)};
    // Without a renderer the frame is skipped and its numbers are reset, so old ones do not
    // linger.
    if (!EnsureCreated()) return last_ = {};
    const float scale = std::clamp(renderScale, 0.25f, 1.0f);
    // At 1280 x 720 a scale of 0.5 gives 640 x 360. The minimum of 1 keeps a tiny frame from
    // rounding to an empty target.
    const int worldWidth = std::max(1, int(std::lround(width * scale))), worldHeight = std::max(1, int(std::lround(height * scale)));
    const bool scaled = worldWidth < width || worldHeight < height;
    GLint frame = 0;   // the caller's target, where the world is stretched to and the UI drawn
    if (scaled) {
        // Read before the scaled target is bound, as that replaces the binding.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
        std::string error;
        if ((scaled_.Width() != worldWidth || scaled_.Height() != worldHeight) &&
            !scaled_.Create(worldWidth, worldHeight, context_.IsGles(), error)) {
            Log::Error("render: no target for the scaled world, drawing it at full size: " + error);
            // Resetting the public setting sends the second call down the unscaled path, so it
            // recurses just once, and later frames do not retry until the caller lowers the scale
            // again.
            renderScale = 1.0f;
            return DrawScene(width, height);
        }
        scaled_.Bind();
    } else if (scaled_.Width() > 0) {
        scaled_.Destroy();
    }
    DrawWorld(scaled ? worldWidth : width, scaled ? worldHeight : height);
    // The world has to be drawn while its own target is bound; the stretch and the UI follow, so
    // the UI lands on top of the finished picture.
    renderer_.EndWorld();
    if (scaled) {
        scaled_.DrawStretched(GLuint(frame), width, height);
    }
    DrawUi();
    if (drawOverlay) drawOverlay(renderer_.Ui(), width, height);
    if (showStats) renderer_.DrawStatsOverlay({12, 12}, 20);
    last_ = renderer_.EndUi(width, height);
    // Swept after drawing, because the renderer's batches point at the mesh slots while a frame is
    // being collected.
    SweepMeshes();
    return last_;
}

}  // namespace swell::gl
