#include "platform/backend/gl/GlRenderer.h"

#include <cstdio>

namespace swell::gl {

bool GlRenderer::Create(const GlRendererDef& def, std::string& error) {
    Destroy();
    if (!skyPass_.Create(def.gles, error) || !toon_.Create(def.gles, error) || !particles_.Create(def.gles, error) ||
        !ui_.Create(def.font, def.gles, error)) {
        Destroy();
        return false;
    }
    created_ = true;
    return true;
}

void GlRenderer::Destroy() {
    meshes_.clear();
    freeSlots_.clear();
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

MeshId GlRenderer::CreateMesh(const MeshData& mesh, bool dynamic) {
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
    slot.triangles = static_cast<int>(mesh.TriangleCount());
    slot.live = true;
    return {index, slot.generation};
}

void GlRenderer::UpdateMesh(MeshId id, const MeshData& mesh) {
    if (MeshSlot* slot = Resolve(id)) {
        slot->gpu.Update(mesh);
        slot->triangles = static_cast<int>(mesh.TriangleCount());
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
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawMesh(MeshId id, const Mat4& model, const ToonMaterial& material) {
    if (const MeshSlot* slot = Resolve(id)) toon_.Add(slot->gpu, slot->triangles, model, material);
}

void GlRenderer::DrawStatsOverlay(Vec2 at, float sizePx) {
    char text[128];
    std::snprintf(text, sizeof text, "draw calls %d\nmeshes %d  tris %d\nparticles %d  ui %d", last_.drawCalls,
                  last_.meshInstances, last_.triangles, last_.particles, last_.uiQuads);
    Vec2 size = ui_.MeasureText(text, sizePx);
    ui_.DrawRect({.rect = {at.x - 8, at.y - 6, size.x + 16, size.y + 12}, .color = {0, 0, 0, 0.45f}, .cornerRadiusPx = 8});
    ui_.DrawText(text, at, {.sizePx = sizePx, .color = {1, 1, 1, 1}});
}

const FrameStats& GlRenderer::EndFrame() {
    FrameStats stats;
    if (created_) {
        toon_.Flush(view_, false, stats);
        skyPass_.Draw(sky_, height_, stats);
        toon_.Flush(view_, true, stats);
        particles_.Flush(view_, stats);
        ui_.Flush(width_, height_, stats);
    }
    last_ = stats;
    return last_;
}

}  // namespace swell::gl
