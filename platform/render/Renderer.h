// Renderers draw a mesh with a list of materials.
// - sharedMaterials: the materials as authored, shared with every other user.
// - GetMaterials(): this renderer's own list; the first call copies every shared material,
//   so writes through it touch no other renderer. SetSharedMaterials drops the copies.
// KindName() is a stable name for the renderer's kind, used as part of theme keys.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace swell {

class Renderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    bool castShadow = true;

    virtual const char* KindName() const = 0;

    const std::vector<MaterialPtr>& GetSharedMaterials() const { return shared_; }
    // A list the caller keeps (a theme's material scheme) is copied into the room this
    // renderer already has: repainting allocates nothing when the list is no longer.
    void SetSharedMaterials(const std::vector<MaterialPtr>& list) {
        shared_.assign(list.begin(), list.end());
        own_.clear();
        ownsCopies_ = false;
    }
    void SetSharedMaterials(std::vector<MaterialPtr>&& list) {
        shared_ = std::move(list);
        own_.clear();
        ownsCopies_ = false;
    }
    MaterialPtr sharedMaterial() const { return shared_.empty() ? nullptr : shared_[0]; }
    void SetSharedMaterial(MaterialPtr m) { SetSharedMaterials({std::move(m)}); }

    std::vector<MaterialPtr>& GetMaterials();   // copies on first use
    void SetMaterials(std::vector<MaterialPtr> list) {
        own_ = std::move(list);
        ownsCopies_ = true;
    }
    MaterialPtr material() { auto& m = GetMaterials(); return m.empty() ? nullptr : m[0]; }
    bool HasOwnMaterials() const { return ownsCopies_; }
    // What is drawn: the own list once made, else the shared one.
    const std::vector<MaterialPtr>& DrawnMaterials() const { return ownsCopies_ ? own_ : shared_; }

protected:
    Renderer() = default;
    Renderer(const Renderer& o);

private:
    std::vector<MaterialPtr> shared_;
    std::vector<MaterialPtr> own_;
    bool ownsCopies_ = false;
};

class MeshRenderer final : public Behaviour<MeshRenderer, Renderer> {
public:
    const char* KindName() const override { return "MeshRenderer"; }
};

// A renderer for animated character models (the surfers).
class SkinnedMeshRenderer final : public Behaviour<SkinnedMeshRenderer, Renderer> {
public:
    const char* KindName() const override { return "SkinnedMeshRenderer"; }
};

}  // namespace swell
