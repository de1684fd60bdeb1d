#include "platform/backend/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/gl/Primitives.h"
#include "platform/backend/gl/UiFlags.h"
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

Color ToGl(swell::Color c) { return {c.r, c.g, c.b, c.a}; }
// Scene (left-handed) point to GL (right-handed): mirror z.
Vec3 ToGl(Vector3 v) { return {v.x, v.y, -v.z}; }

Mat4 LocalMatrix(const Transform& t) {
    const Quaternion q = t.localRotation;
    return Trs({t.localPosition.x, t.localPosition.y, t.localPosition.z}, Vec4{q.x, q.y, q.z, q.w},
               {t.localScale.x, t.localScale.y, t.localScale.z});
}
// World matrix in scene space, through the parents (exact for non-uniform parent scale).
Mat4 WorldMatrix(const Transform& t) { return t.parent() ? WorldMatrix(*t.parent()) * LocalMatrix(t) : LocalMatrix(t); }
// S * m * S with S = diag(1, 1, -1, 1).
Mat4 MirrorZ(Mat4 m) {
    for (int i = 0; i < 4; ++i) {
        m(2, i) = -m(2, i);
        m(i, 2) = -m(i, 2);
    }
    return m;
}

ToonMaterial ToToon(const Material* m) {
    ToonMaterial t;   // a missing material draws plain white, lit
    if (!m) return t;
    t.color = ToGl(m->GetColor("_Color"));
    t.shadowColor = m->HasProperty("_SColor") ? ToGl(m->GetColor("_SColor")) : Scale(t.color, 0.65f);
    if (m->shader == "shiny") t.shine = 1.0f;
    else if (m->shader == "water") t.shine = 0.25f;
    else if (m->shader == "unlit") t.unlit = 1.0f;
    t.transparent = t.color.a < 0.999f;
    return t;
}

struct SpriteName {
    const char* name;
    UiSprite sprite;
};
constexpr SpriteName kSprites[] = {
    {"circle", UiSprite::Circle}, {"ring", UiSprite::Ring},   {"star", UiSprite::Star},
    {"crown", UiSprite::Crown},   {"coin", UiSprite::Coin},   {"hand", UiSprite::Hand},
    {"play", UiSprite::Play},     {"ad", UiSprite::AdVideo},  {"video", UiSprite::AdVideo},
    {"lock", UiSprite::Lock},     {"check", UiSprite::Check}, {"cross", UiSprite::Cross},
};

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

gl::Rect ToGl(swell::Rect r) { return {r.x, r.y, r.w, r.h}; }

constexpr float kDegToRad = 3.14159265f / 180.0f;
// Spheres whose on-screen radius is under this many pixels use the coarse sphere.
constexpr float kCoarseSpherePixels = 24.0f;

// Curve samples between column centres: about 240 along a strip keep a hump smooth; more
// only cost vertices, which llvmpipe shades on the drawing thread (a strip is rebuilt and
// uploaded whenever its heights change, which is every frame of a race).
int StripSamplesPerColumn(size_t columns) { return std::clamp(240 / int(std::max<size_t>(columns, 1)), 1, 4); }

float MaxAxisScale(const Mat4& m) {
    float s2 = 0;
    for (int c = 0; c < 3; ++c) s2 = std::max(s2, m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c));
    return std::sqrt(s2);
}

}  // namespace

bool MakeScenePrimitive(const std::string& name, MeshData& out) {
    if (name == "box" || name == "cube") out = MakeBox();
    else if (name == "sphere") out = MakeSphere(0.5f, 18, 12);
    else if (name == "cylinder") out = MakeCylinder(0.5f, 1.0f, 18);   // 1 tall; scale y for height
    else if (name == "cone") out = MakeCone(0.5f, 1.0f, 18);
    else if (name == "capsule") out = MakeCapsule(0.5f, 2.0f, 14, 4);
    else if (name == "plane" || name == "quad") out = MakeGrid(1.0f, 1.0f);   // 1 x 1 in xz, facing up
    else if (name == "torus") out = MakeTorus(0.5f, 0.16f, 24, 10);
    else if (name == "surfboard") out = MakeSurfboard({.length = 2.0f, .width = 0.55f});
    else if (name == "surfer") out = MakeSurferBody();
    else return false;
    return true;
}

GlSceneRenderer::GlSceneRenderer(Scene& scene, GlRenderer& renderer, GlContext& context)
    : scene_(scene), renderer_(renderer), context_(context) {
    scene_.AddSystem(this);
}

GlSceneRenderer::~GlSceneRenderer() {
    scene_.RemoveSystem(this);
    for (auto& [name, id] : primitives_) renderer_.DestroyMesh(id);
    for (auto& [ptr, cached] : explicit_) renderer_.DestroyMesh(cached.id);
    for (auto& [key, cached] : strips_) renderer_.DestroyMesh(cached.id);
    renderer_.DestroyMesh(coarseSphere_);
}

void GlSceneRenderer::Render() {
    if (!enabled) return;
    context_.BeginFrame();
    DrawScene(context_.Width(), context_.Height());
}

MeshId GlSceneRenderer::ResolveMesh(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return {};
    if (mesh->IsPrimitive()) {
        auto it = primitives_.find(mesh->name);
        if (it != primitives_.end()) return it->second;
        MeshData data;
        MeshId id;
        if (MakeScenePrimitive(mesh->name, data)) {
            id = renderer_.CreateMesh(data);
        } else if (warned_.insert("mesh:" + mesh->name).second) {
            Log::Error("render: unknown primitive mesh '" + mesh->name + "', not drawn");
        }
        primitives_[mesh->name] = id;
        return id;
    }
    CachedMesh& cached = explicit_[mesh.get()];
    const bool stale = cached.source.expired() || cached.source.lock() != mesh;
    if (cached.id && !stale && cached.version == mesh->version) return cached.id;
    // Mirror into GL's handedness: z negated, winding reversed.
    MeshData data;
    data.positions.reserve(mesh->positions.size());
    for (const Vector3& p : mesh->positions) data.positions.push_back(ToGl(p));
    for (const Vector3& n : mesh->normals) data.normals.push_back(Normalize(ToGl(n)));
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        if (a >= data.positions.size() || b >= data.positions.size() || c >= data.positions.size()) continue;
        data.indices.insert(data.indices.end(), {a, c, b});
    }
    if (data.normals.size() != data.positions.size()) ComputeSmoothNormals(data);
    if (cached.id && !stale) {
        renderer_.UpdateMesh(cached.id, data);   // a changed dynamic mesh
    } else {
        if (cached.id) renderer_.DestroyMesh(cached.id);
        cached.id = renderer_.CreateMesh(data, cached.version != mesh->version);
    }
    cached.source = mesh;
    cached.version = mesh->version;
    return cached.id;
}

MeshId GlSceneRenderer::CoarseSphere() {
    if (!coarseSphere_) coarseSphere_ = renderer_.CreateMesh(MakeSphere(0.5f, 10, 7));
    return coarseSphere_;
}

MeshId GlSceneRenderer::ResolveStrip(const HeightStripRenderer& r) {
    auto heights = r.Heights();
    if (heights.empty()) return {};
    CachedStrip& c = strips_[r.GetInstanceId()];
    c.seen = true;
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

void GlSceneRenderer::SweepMeshes() {
    for (auto it = strips_.begin(); it != strips_.end();) {
        if (!it->second.seen) {
            renderer_.DestroyMesh(it->second.id);
            it = strips_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = explicit_.begin(); it != explicit_.end();) {
        if (it->second.source.expired()) {
            renderer_.DestroyMesh(it->second.id);
            it = explicit_.erase(it);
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
        const Quaternion q = t.rotation();
        const Mat4 world = MirrorZ(Trs({p.x, p.y, p.z}, Vec4{q.x, q.y, q.z, q.w}, {1, 1, 1}));
        view.view = RigidInverse(world);
        view.projection = Perspective(camera->fieldOfViewDegrees, aspect, camera->nearClip, camera->farClip);
        view.cameraPosition = ToGl(p);
        view.clearColor = ToGl(camera->backgroundColor);
        if (auto* g = camera->GetComponent<GradientSky>(); g && g->isActiveAndEnabled())
            for (const GradientColorKey& k : g->gradient.colorKeys())
                if (sky.keys.size() < SkyGradient::kMaxKeys) sky.keys.push_back({k.time, ToGl(k.color)});
    } else {
        view = MakeLookAtView({0, 1, 10}, {0, 1, 0}, 60.0f, aspect);
    }
    view.lightDirection = -Normalize(ToGl(RenderSettings::lightDirection), {0, -1, 0});
    view.fog = {.enabled = RenderSettings::fog, .color = ToGl(RenderSettings::fogColor),
                .startDistance = RenderSettings::fogStartDistance, .endDistance = RenderSettings::fogEndDistance};
    renderer_.SetSky(sky);
    renderer_.BeginFrame(width, height, view);
    // Pixels per world unit at one unit of distance, for picking the small spheres' mesh.
    const float pixelsPerUnit = float(height) * 0.5f / std::tan(0.5f * (camera ? camera->fieldOfViewDegrees : 60.0f) * kDegToRad);

    renderers_.clear();
    scene_.FindComponentsInScene(renderers_);
    for (auto& [key, strip] : strips_) strip.seen = false;
    for (Renderer* r : renderers_) {
        if (!r->isActiveAndEnabled()) continue;
        const auto* stripRenderer = dynamic_cast<const HeightStripRenderer*>(r);
        MeshId mesh = stripRenderer ? ResolveStrip(*stripRenderer) : ResolveMesh(r->mesh);
        if (!mesh) continue;
        const auto& materials = r->DrawnMaterials();
        Mat4 world = WorldMatrix(r->transform());
        if (!stripRenderer && r->mesh && r->mesh->IsPrimitive() && r->mesh->name == "sphere") {
            // A sphere a few dozen pixels across (coins, far buoys) shows no more than a coarse one.
            const float radius = 0.5f * MaxAxisScale(world);
            const float distance = Length(Vec3{world(0, 3), world(1, 3), world(2, 3)} - Vec3{view.cameraPosition.x, view.cameraPosition.y, -view.cameraPosition.z});
            if (radius * pixelsPerUnit < kCoarseSpherePixels * std::max(distance, 1e-3f)) mesh = CoarseSphere();
        }
        if (stripRenderer)   // the strip mesh starts at x 0 with column 0 centred half a column in
            world = world * Translation({stripRenderer->firstColumnX - 0.5f * stripRenderer->columnSpacing, 0, 0});
        renderer_.DrawMesh(mesh, MirrorZ(world), ToToon(materials.empty() ? nullptr : materials[0].get()));
    }

    systems_.clear();
    scene_.FindComponentsInScene(systems_);
    for (ParticleSystem* ps : systems_) {
        if (!ps->isActiveAndEnabled()) continue;
        for (const swell::Particle& p : ps->particles())
            renderer_.DrawParticle({.position = ToGl(p.position), .size = p.size, .color = ToGl(p.color)});
    }
}

void GlSceneRenderer::DrawUiNode(const GameObject& obj, bool isCanvasRoot) {
    if (!obj.activeInHierarchy()) return;
    if (!isCanvasRoot && obj.GetComponent<Canvas>()) return;   // a nested canvas draws in its own turn
    UiBatch& ui = renderer_.Ui();
    const auto* rt = obj.GetComponent<RectTransform>();
    if (rt) {
        const gl::Rect rect = ToGl(rt->ScreenRect());
        const Canvas* canvas = rt->FindCanvas();
        const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        const Button* button = obj.GetComponent<Button>();
        const bool pressed = button && button->isActiveAndEnabled() && button->pressed();
        const bool inert = button && !button->interactable;
        for (const auto& c : obj.components()) {
            if (!c->enabled()) continue;
            if (const auto* img = dynamic_cast<const swell::Image*>(c.get())) {
                Color col = ToGl(img->color);
                gl::Rect r = rect;
                if (pressed) {   // pressed: darker and a little smaller, about its centre
                    col = Scale(col, 0.82f);
                    r = {r.x + r.w * 0.03f, r.y + r.h * 0.03f, r.w * 0.94f, r.h * 0.94f};
                }
                if (inert) col = Lerp(col, Color{0.6f, 0.6f, 0.6f, col.a}, 0.6f);
                const UiFill fill = ToFill(*img);
                const auto named = std::find_if(std::begin(kSprites), std::end(kSprites),
                                                [&](const SpriteName& s) { return img->sprite == s.name; });
                if (named != std::end(kSprites)) {
                    ui.DrawSprite({.sprite = named->sprite, .rect = r, .color = col, .fill = fill});
                } else if (DrawFlagSprite(ui, img->sprite, r, col)) {
                } else {
                    const bool rounded = img->sprite == "rounded";
                    if (!rounded && img->sprite != "rect" && warned_.insert("sprite:" + img->sprite).second)
                        Log::Error("render: unknown sprite '" + img->sprite + "', drawn as a rectangle");
                    ui.DrawRect({.rect = r, .color = col, .cornerRadiusPx = rounded ? std::min(r.w, r.h) * 0.3f : 0.0f, .fill = fill});
                }
            } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                TextStyle st{.sizePx = text->fontSize * scale, .color = ToGl(text->color), .verticalAlign = TextVAlign::Middle};
                st.align = text->align == swell::TextAlign::Left    ? gl::TextAlign::Left
                           : text->align == swell::TextAlign::Right ? gl::TextAlign::Right
                                                                    : gl::TextAlign::Center;
                if (text->outline) {
                    st.outlinePx = std::max(1.5f, st.sizePx * 0.075f);
                    st.outlineColor = {0.08f, 0.12f, 0.3f, text->color.a};
                    st.shadowOffsetPx = {0, st.sizePx * 0.08f};
                    st.shadowColor = {0.05f, 0.08f, 0.25f, 0.35f * text->color.a};
                }
                ui.DrawText(text->text, rect, st);
            } else if (const auto* bar = dynamic_cast<const Scrollbar*>(c.get())) {
                const float radius = std::min(rect.w, rect.h) * 0.5f;
                ui.DrawRect({.rect = rect, .color = ToGl(bar->trackColor), .cornerRadiusPx = radius});
                const float v = std::clamp(bar->value, 0.0f, 1.0f), size = std::clamp(bar->size, 0.05f, 1.0f);
                gl::Rect handle = rect;
                if (rect.w >= rect.h) {   // horizontal: value 0 at the left
                    handle.w = rect.w * size;
                    handle.x = rect.x + v * (rect.w - handle.w);
                } else {                  // vertical: value 0 at the bottom
                    handle.h = rect.h * size;
                    handle.y = rect.y + (1.0f - v) * (rect.h - handle.h);
                }
                ui.DrawRect({.rect = handle, .color = ToGl(bar->handleColor), .cornerRadiusPx = radius});
            }
        }
    }
    for (Transform* child : obj.transform.children()) DrawUiNode(child->gameObject(), false);
}

void GlSceneRenderer::DrawUi() {
    canvases_.clear();
    scene_.FindComponentsInScene(canvases_);
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled()) DrawUiNode(c->gameObject(), true);
}

const FrameStats& GlSceneRenderer::DrawScene(int width, int height) {
    Canvas::screenSize = {static_cast<float>(width), static_cast<float>(height)};
    DrawWorld(width, height);
    DrawUi();
    if (drawOverlay) drawOverlay(renderer_.Ui(), width, height);
    if (showStats) renderer_.DrawStatsOverlay({12, 12}, 20);
    last_ = renderer_.EndFrame();
    SweepMeshes();
    return last_;
}

}  // namespace swell::gl
