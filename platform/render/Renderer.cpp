#include "platform/render/Renderer.h"

namespace swell {

// A cloned renderer gets copies of its original's own materials, not the same objects.
Renderer::Renderer(const Renderer& o) : Component(o), mesh(o.mesh), castShadow(o.castShadow), shared_(o.shared_) {
    if (o.ownsCopies_) {
        for (auto& m : o.own_) own_.push_back(CopyMaterial(m));
        ownsCopies_ = true;
    }
}

MaterialList& Renderer::GetMaterials() {
    if (!ownsCopies_) {
        own_.clear();
        for (auto& m : shared_) own_.push_back(CopyMaterial(m));
        ownsCopies_ = true;
    }
    return own_;
}

}  // namespace swell
