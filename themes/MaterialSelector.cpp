/*
 * Holds the selected pattern and passes it on to the setters. The static calls find the instance
 * through Self and forward to it, so setters need no pointer to the selector. A selection stores
 * the index first, then dresses the setters at once or through a routine, then tells the
 * listeners. In the other direction, Rehash asks each live setter to record its materials, and the
 * setter calls back into AssignNewHash or AssignMaterialList, which write to the registry.
 */
#include "themes/MaterialSelector.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "themes/MaterialSetter.h"

namespace swell::MatEditor {

MaterialSelector* MaterialSelector::Self() {
    if (MaterialSelector* s = _self.Get()) return s;
    Scene* scene = Scene::Current();
    MaterialSelector* found = scene ? scene->FindComponentInScene<MaterialSelector>() : nullptr;
    // A failed search stores null, so the next call searches again and can find a selector that
    // appears later.
    _self = found;
    return found;
}

int MaterialSelector::SelectedIndex() {
    MaterialSelector* s = Self();
    return s ? s->selectedIndex : 0;
}

std::string MaterialSelector::SelectedPattern() {
    MaterialSelector* s = Self();
    return s ? s->internal_SelectedPattern() : std::string();
}

bool MaterialSelector::Enabled() {
    MaterialSelector* s = _self.Get();
    return s && s->enabled;
}

std::shared_ptr<PropertyField> MaterialSelector::Read(int index) const { return data ? data->Read(index) : nullptr; }

// Also false when there is no selector or no registry, so ChangeGlobalIndex throws in those cases
// too.
bool MaterialSelector::SupportPatternIndex(int index) {
    MaterialSelector* s = Self();
    return s && s->data && s->data->SupportPatternIndex(index);
}

void MaterialSelector::ChangeGlobalIndex(int newValue, bool asyncChange) {
    if (!SupportPatternIndex(newValue)) throw std::out_of_range("Unsupported pattern index");
    // Self is not null here, because the test above passes only with a selector. The index has to
    // be stored before any dressing: ApplyAllMaterials is given no pattern number.
    MaterialSelector& s = *Self();
    s.selectedIndex = newValue;
    if (asyncChange) {
        s.internal_StartChangeMaterialsAsync();
    } else {
        // By index: a setter cloned while dressing may join the list.
        for (size_t i = 0; i < s.allSetters.size(); ++i)
            if (MaterialSetter* setter = s.allSetters[i].Get()) setter->ApplyAllMaterials();
    }
    if (!s.OnSelectedIndexChangeHandler.Empty()) s.OnSelectedIndexChangeHandler.Raise(newValue);
}

void MaterialSelector::AssignNewHash(MaterialSetter& setter, int& index, const std::vector<MaterialPtr>& mat) {
    if (MaterialSelector* s = Self()) s->internal_AssignNewHash(setter, index, mat);
}

void MaterialSelector::AssignMaterialList(int index, const std::vector<MaterialPtr>& mat) {
    if (MaterialSelector* s = Self()) s->internal_AssignMaterialList(index, mat);
}

void MaterialSelector::Rehash() {
    ObjectVector<Ref<MaterialSetter>> old = allSetters;   // ToHash may append to allSetters
    ObjectVector<Ref<MaterialSetter>> kept;
    for (auto& ref : old)
        if (MaterialSetter* setter = ref.Get()) {
            setter->ToHash();
            kept.push_back(ref);
        }
    allSetters = std::move(kept);
}

void MaterialSelector::LoadMaterialsPattern() {
    if (allSetters.empty()) {
        Log::Info("Empty register. Add MaterialSetters in Scene", &gameObject());
        return;
    }
    // `selectedIndex` is a public field that can be set without the check in ChangeGlobalIndex, so
    // the upper bound is tested here: with three patterns, 3 is refused.
    if (!data || selectedIndex >= data->SupportPatternsCount()) {
        Log::Error("Selected index has unregistred pattern. Use the MatEditor to register new pattern", &gameObject());
        return;
    }
    for (size_t i = 0; i < allSetters.size(); ++i)
        if (MaterialSetter* setter = allSetters[i].Get()) setter->ApplyAllMaterials();
}

void MaterialSelector::OnCreate() {
    // Reads the stored reference without a scene search. If Self already found this selector
    // before its creation call, `current` equals `this` and nothing needs doing.
    MaterialSelector* current = _self.Get();
    if (!current) {
        _self = this;
    } else if (current != this) {
        Scene::Current()->Destroy(*this);   // the component only; its object stays
    }
}

std::string MaterialSelector::internal_SelectedPattern() const { return data ? data->ReadIndex(selectedIndex) : std::string(); }

void MaterialSelector::internal_AssignNewHash(MaterialSetter& setter, int& index, const std::vector<MaterialPtr>& mat) {
    bool listed = std::any_of(allSetters.begin(), allSetters.end(), [&](const Ref<MaterialSetter>& r) { return r == &setter; });
    if (!listed) allSetters.push_back(&setter);
    // `index` refers to the setter's own field. Without a registry the setter is listed but its
    // index stays as it was, so a later ToHash registers it again.
    if (data) index = data->Write(setter, mat);
}

void MaterialSelector::internal_AssignMaterialList(int index, const std::vector<MaterialPtr>& mat) {
    if (data) data->UpdateMaterialList(index, mat);
}

void MaterialSelector::internal_StartChangeMaterialsAsync() {
    // Stops the pass of an earlier selection so that two do not run side by side. If ten setters
    // are listed and a new selection comes after the fourth, dressing starts over from the first.
    if (asyncChangeCoroutine) StopRoutine(asyncChangeCoroutine);
    asyncChangeCoroutine = StartRoutine(ApplySettersOnePerFrame());
}

Routine MaterialSelector::ApplySettersOnePerFrame() {
    // The list can grow between frames, so the size and the element are read anew on each step. A
    // dead reference dresses nothing but still uses up its frame.
    for (size_t i = 0; i < allSetters.size(); ++i) {
        if (MaterialSetter* setter = allSetters[i].Get()) setter->ApplyAllMaterials();
        co_await WaitFrame{};
    }
}

}  // namespace swell::MatEditor
