#include "themes/MaterialSetter.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "themes/MaterialInstallerData.h"
#include "themes/MaterialSelector.h"

namespace swell::MatEditor {

void MaterialSetter::GatherRenderers() {
    ObjectVector<Renderer*> found;   // object memory: no system allocation per setter
    gameObject().GetComponents(found);
    allRenderers.assign(found.begin(), found.end());
}

std::string MaterialSetter::BuildLable() const {
    std::string key = gameObject().name + "::";
    if (!allRenderers.empty() && allRenderers.front()) key += allRenderers.front()->KindName();
    for (Transform* t = transform().parent(); t; t = t->parent()) key = t->gameObject().name + "/" + key;
    return key;
}

void MaterialSetter::ToHash() {
    if (index < 0) {
        GatherRenderers();
        lable = BuildLable();
        if (allRenderers.empty()) {
            Log::Error("MaterialSetter needs a renderer on its own object: " + lable, &gameObject());
            return;
        }
        std::vector<MaterialPtr> mats(allRenderers.front()->GetSharedMaterials());
        MaterialSelector::AssignNewHash(*this, index, mats);
        Log::Info("New Setter was inited with parametrs: " + lable + "\nIndex: " + std::to_string(index), &gameObject());
        return;
    }
    Renderer* first = allRenderers.empty() ? nullptr : allRenderers.front().Get();
    if (!first) {
        Log::Error("MaterialSetter lost its renderer: " + lable, &gameObject());
        return;
    }
    std::vector<MaterialPtr> mats(first->GetSharedMaterials());
    MaterialSelector::AssignMaterialList(index, mats);
    Log::Info("New material list on index " + std::to_string(index) + " with new " + std::to_string(mats.size()) +
              " materials");
}

void MaterialSetter::ApplyAllMaterials() {
    MaterialSelector* selector = MaterialSelector::Self();
    if (!selector || !selector->Data()) return;   // no registry: the load failure was reported once
    if (index < 0) {
        Log::Error("Invalid material index. Use ToHash previosly for registration item", &gameObject());
        return;
    }
    std::shared_ptr<PropertyField> field = selector->Read(index);
    if (!field) {
        Log::Error("Unknow index [" + std::to_string(index) +
                       "]. Maybe you delete this item in MatEditor? Please, reuse ToCash or reassign valid index",
                   &gameObject());
        return;
    }
    for (auto& r : allRenderers)
        if (Renderer* renderer = r.Get()) field->AssignedAllMaterialsTo(*renderer);
}

void MaterialSetter::Reset() {
    index = -1;
    ToHash();
}

void MaterialSetter::RestoreRegistration(const MaterialInstallerData& data) {
    GatherRenderers();
    lable = BuildLable();
    index = data.ReadPropertyIndex(data.Read(lable));
}

void MaterialSetter::OnCreate() {
    if (clone_.isClone && index >= 0)
        if (MaterialSelector* selector = MaterialSelector::Self()) selector->allSetters.push_back(this);
    if (_InitializeMode == InitializeMode::Awake) ApplyAllMaterials();
}

void MaterialSetter::OnStart() {
    if (_InitializeMode == InitializeMode::Start) ApplyAllMaterials();
}

}  // namespace swell::MatEditor
