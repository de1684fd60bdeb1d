// Dresses the renderers of its object with the current pattern's materials from the registry.
// - Registration (ToHash with index < 0) captures the object's renderers and its key,
//   "Root/.../Parent/Object::RendererKind", and records the first renderer's materials for the
//   current pattern. Objects with equal keys share one registry entry.
// - A refresh (ToHash with index >= 0) rewrites the entry's list for the current pattern
//   through the stored position; the key is not rebuilt.
// - RestoreRegistration stands in for registration state saved with an authored scene: our
//   scenes are built in code, so the key is built and looked up, and nothing is written.
// - A copy cloned from a themed template keeps its template's position and joins the
//   selector's list, so a later selection reaches pooled props made before it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

namespace swell::MatEditor {

class MaterialInstallerData;

enum class InitializeMode : int32_t {
    Awake = 0,    // dresses itself on creation
    Start = 1,    // dresses itself on its first frame
    Script = 2,   // only the selector dresses it
};

class MaterialSetter final : public Behaviour<MaterialSetter> {
public:
    int index = -1;   // registry position; -1: not registered. DO NOT CHANGE IT MANNUALY
    InitializeMode _InitializeMode = InitializeMode::Awake;
    ObjectVector<Ref<Renderer>> allRenderers;  // this object's renderers, captured at registration (object memory)

    // The key, captured at registration. Shared, not copied: a clone of a registered setter
    // holds the same text, and a restored registration holds its registry entry's own key.
    const std::string& Lable() const;
    void SetLable(std::string key) { lable_ = std::make_shared<const std::string>(std::move(key)); }
    void ToHash();
    void ApplyAllMaterials();
    // What adding or resetting the setter in an authoring tool does: register anew.
    void Reset();
    // Captures renderers and key and takes the position of the entry with that key in `data`
    // (-1 when there is none). Writes nothing.
    void RestoreRegistration(const MaterialInstallerData& data);
    // The key for the object as it is now, with the kind of its first renderer.
    std::string BuildLable() const;

    void OnCreate() override;
    void OnStart() override;

private:
    // False on the authored setter, true on every copy made from it.
    struct CloneMark {
        bool isClone = false;
        CloneMark() = default;
        CloneMark(const CloneMark&) : isClone(true) {}
        CloneMark& operator=(const CloneMark&) = default;
    };
    void GatherRenderers();
    CloneMark clone_;
    std::shared_ptr<const std::string> lable_;
};

}  // namespace swell::MatEditor
