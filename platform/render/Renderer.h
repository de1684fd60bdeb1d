// Renderers draw a mesh with a list of materials.
// - sharedMaterials: the materials as authored, shared with every other user.
// - GetMaterials(): this renderer's own list; the first call copies every shared material,
//   so writes through it touch no other renderer. SetSharedMaterials drops the copies.
// KindName() is a stable name for the renderer's kind, used as part of theme keys.
#pragma once
#include <initializer_list>
#include <memory>
#include <span>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialList.h"
#include "platform/render/Mesh.h"

namespace swell {

class Renderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    bool castShadow = true;

    virtual const char* KindName() const = 0;

    const MaterialList& GetSharedMaterials() const { return shared_; }
    // The list is copied into the room this renderer already has (object memory): repainting
    // or cloning takes nothing from the system heap once the engine's memory has the room.
    void SetSharedMaterials(std::span<const MaterialPtr> list) {
        shared_.assign(list);
        own_.clear();
        ownsCopies_ = false;
    }
    void SetSharedMaterials(std::initializer_list<MaterialPtr> list) { SetSharedMaterials(std::span(list.begin(), list.size())); }
    MaterialPtr sharedMaterial() const { return shared_.empty() ? nullptr : shared_[0]; }
    void SetSharedMaterial(MaterialPtr m) { SetSharedMaterials(std::span<const MaterialPtr>(&m, 1)); }

    MaterialList& GetMaterials();   // copies on first use
    void SetMaterials(std::span<const MaterialPtr> list) {
        own_.assign(list);
        ownsCopies_ = true;
    }
    MaterialPtr material() { auto& m = GetMaterials(); return m.empty() ? nullptr : m[0]; }
    bool HasOwnMaterials() const { return ownsCopies_; }
    // What is drawn: the own list once made, else the shared one.
    const MaterialList& DrawnMaterials() const { return ownsCopies_ ? own_ : shared_; }

protected:
    Renderer() = default;
    Renderer(const Renderer& o);

private:
    MaterialList shared_;
    MaterialList own_;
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
