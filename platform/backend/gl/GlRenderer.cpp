#include "platform/backend/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace swell::gl {
namespace {
double NowSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

bool GlRenderer::Create(const GlRendererDef& def, std::string& error) {
    Destroy();
    def_ = def;
    if (!skyPass_.Create(def.gles, error) || !toon_.Create(def.gles, error) || !particles_.Create(def.gles, error) ||
        !ui_.Create(def.font, def.gles, error)) {
        Destroy();
        return false;
    }
    created_ = true;
    return true;
}

void GlRenderer::Destroy() {
    // Every id handed out stops resolving: slots stay, with a new generation, for reuse.
    freeSlots_.clear();
    for (size_t i = 0; i < meshes_.size(); ++i) {
        MeshSlot& slot = *meshes_[i];
        slot.gpu.Destroy();
        if (slot.live && ++slot.generation == 0) slot.generation = 1;
        slot.live = false;
        freeSlots_.push_back(uint32_t(i + 1));
    }
    skyPass_.Destroy();
    toon_.Destroy();
    particles_.Destroy();
    ui_.Destroy();
    created_ = false;
}

GlRenderer::MeshSlot* GlRenderer::Resolve(MeshId id) {
    return const_cast<MeshSlot*>(static_cast<const GlRenderer*>(this)->Resolve(id));
}

const GlRenderer::MeshSlot* GlRenderer::Resolve(MeshId id) const {
    if (id.index == 0 || id.index > meshes_.size()) return nullptr;
    const MeshSlot* slot = meshes_[id.index - 1].get();
    return slot->live && slot->generation == id.generation ? slot : nullptr;
}

MeshId GlRenderer::CreateMesh(const Mesh& mesh, bool dynamic) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        meshes_.push_back(std::make_unique<MeshSlot>());
        index = static_cast<uint32_t>(meshes_.size());
    }
    MeshSlot& slot = *meshes_[index - 1];
    slot.gpu.Create(mesh, dynamic);
    slot.live = true;
    return {index, slot.generation};
}

void GlRenderer::UpdateMesh(MeshId id, const Mesh& mesh) {
    if (MeshSlot* slot = Resolve(id)) {
        slot->gpu.Update(mesh);
    }
}

void GlRenderer::DestroyMesh(MeshId id) {
    MeshSlot* slot = Resolve(id);
    if (!slot) return;
    slot->gpu.Destroy();
    slot->live = false;
    ++slot->generation;
    if (slot->generation == 0) slot->generation = 1;
    freeSlots_.push_back(id.index);
}

void GlRenderer::BeginFrame(int width, int height, const FrameView& view) {
    width_ = width;
    height_ = height;
    view_ = view;
    // Frustum planes from the rows of projection * view (Gribb and Hartmann).
    const Matrix4x4 vp = view.projection * view.view;
    for (int i = 0; i < 6; ++i) {
        const int r = i / 2;
        const float sign = i % 2 ? -1.0f : 1.0f;   // left/right, bottom/top, near/far
        Vector4 p{vp(3, 0) + sign * vp(r, 0), vp(3, 1) + sign * vp(r, 1), vp(3, 2) + sign * vp(r, 2), vp(3, 3) + sign * vp(r, 3)};
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        frustum_[i] = len > 0 ? Vector4{p.x / len, p.y / len, p.z / len, p.w / len} : p;
    }
    culled_ = 0;
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    glClearDepthf(1.0f);
    if (timePasses) {
        glFinish();
        passStart_ = NowSeconds();
    }
    // Stencil with depth: the two share a buffer, and clearing one alone keeps the other's
    // bits (a read and write of every pixel on a software rasteriser, not a plain fill).
    // Colour only where the sky will not cover it: the sky fills every pixel nothing was
    // drawn on. Tile-based GPUs (GL ES: phones, the web) clear for free and pay for a
    // frame that starts from the last one's colours, so they clear it anyway.
    const bool skyCoversFrame = created_ && !sky_.keys.empty() && !def_.gles;
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear((skyCoversFrame ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (timePasses) EndPass(FrameStats::kClear);
}

void GlRenderer::EndPass(FrameStats::Pass pass) {
    if (!timePasses) return;
    glFinish();
    const double now = NowSeconds();
    const float ms = float((now - passStart_) * 1000.0);
    passStart_ = now;
    if (pass == FrameStats::kClear)
        clearMs_ = ms;   // before the frame's stats are started
    else
        stats_.passMs[pass] += ms;
}

bool GlRenderer::SphereInView(const MeshSlot& slot, const Matrix4x4& model) {
    float scale2 = 0;
    for (int c = 0; c < 3; ++c)
        scale2 = std::max(scale2, model(0, c) * model(0, c) + model(1, c) * model(1, c) + model(2, c) * model(2, c));
    const float radius = std::sqrt(scale2) * slot.gpu.BoundingRadius();
    const Vector3 centre{model(0, 3), model(1, 3), model(2, 3)};
    for (const Vector4& p : frustum_)
        if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) {
            ++culled_;
            return false;
        }
    return true;
}

void GlRenderer::DrawMesh(MeshId id, const Matrix4x4& model, const ToonMaterial& material, size_t part) {
    const MeshSlot* slot = Resolve(id);
    if (!slot || part >= slot->gpu.PartCount() || !SphereInView(*slot, model)) return;
    toon_.Add(slot->gpu, slot->gpu.Part(part), model, material);
}

void GlRenderer::DrawMesh(MeshId id, const Matrix4x4& model, const ToonMaterial& material, SubMesh range) {
    const MeshSlot* slot = Resolve(id);
    if (!slot || !SphereInView(*slot, model)) return;
    const uint32_t total = uint32_t(slot->gpu.IndexCount());
    const uint32_t first = std::min(range.firstIndex / 3 * 3, total);
    toon_.Add(slot->gpu, {first, std::min(range.indexCount / 3 * 3, total - first)}, model, material, true);
}

bool GlRenderer::BoxInView(const Matrix4x4& model, Vector3 lo, Vector3 hi) const {
    const Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    for (const Vector4& p : frustum_) {
        // The plane in the model's space (p times the model matrix), against the box's
        // centre and its farthest corner along the plane's normal.
        float q[4];
        for (int j = 0; j < 4; ++j) q[j] = p.x * model(0, j) + p.y * model(1, j) + p.z * model(2, j) + p.w * model(3, j);
        const float reach = std::fabs(q[0]) * e.x + std::fabs(q[1]) * e.y + std::fabs(q[2]) * e.z;
        if (q[0] * c.x + q[1] * c.y + q[2] * c.z + q[3] < -reach) return false;
    }
    return true;
}

void GlRenderer::DrawStatsOverlay(Vector2 at, float sizePx) {
    char text[128];
    std::snprintf(text, sizeof text, "draw calls %d\nmeshes %d (+%d culled)  tris %d\nparticles %d  ui %d", last_.drawCalls,
                  last_.meshInstances, last_.culledInstances, last_.triangles, last_.particles, last_.uiQuads);
    Vector2 size = ui_.MeasureText(text, sizePx);
    ui_.DrawRect({.rect = {at.x - 8, at.y - 6, size.x + 16, size.y + 12}, .color = {0, 0, 0, 0.45f}, .cornerRadiusPx = 8});
    ui_.DrawText(text, at, {.sizePx = sizePx, .color = {1, 1, 1, 1}});
}

const FrameStats& GlRenderer::EndFrame() {
    EndWorld();
    return EndUi(width_, height_);
}

void GlRenderer::EndWorld() {
    stats_ = {};
    stats_.culledInstances = culled_;
    stats_.keptBatches = int(toon_.KeptBatchCount());
    if (!created_) return;
    stats_.passMs[FrameStats::kClear] = timePasses ? clearMs_ : 0.0f;
    if (timePasses) passStart_ = NowSeconds();   // the scene walk between clear and here is not a pass
    // A software rasteriser starts on the frame's work only when it is flushed, and this
    // thread's share of a draw (vertex shading, triangle setup and binning) grows with its
    // triangles: handing the opaque pass over in pieces of about kHandOffTriangles (the
    // nearest objects and the near wave strip come first, most of the frame's shading) lets
    // its threads shade those while this one submits the rest. Each flush wakes every
    // rasteriser thread, so not after every draw (llvmpipe, 720 x 1280, a frame's opaque
    // pass about 17,000 triangles: frame median 5.5-6.9 -> 4.1-5.1 ms; pieces of 4,000 to
    // 11,000 measured alike). Desktop GL only: a tiled GPU (GL ES) would split the frame's
    // render pass and store and reload every tile at each flush.
    constexpr int kHandOffTriangles = 6000;
    toon_.Flush(view_, false, stats_, def_.gles ? 0 : kHandOffTriangles);
    if (!def_.gles) glFlush();
    EndPass(FrameStats::kOpaque);
    skyPass_.Draw(sky_, height_, stats_);
    EndPass(FrameStats::kSky);
    toon_.Flush(view_, true, stats_);
    EndPass(FrameStats::kTransparent);
    particles_.Flush(view_, stats_);
    EndPass(FrameStats::kParticles);
}

const FrameStats& GlRenderer::EndUi(int width, int height) {
    if (created_) {
        glViewport(0, 0, width, height);
        if (timePasses) {
            glFinish();
            passStart_ = NowSeconds();
        }
        ui_.Flush(width, height, stats_);
        EndPass(FrameStats::kUi);
    }
    last_ = stats_;
    return last_;
}

}  // namespace swell::gl
