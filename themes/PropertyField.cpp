/*
 * Keeps one material list per pattern for a named object and puts the list of the selected pattern
 * on a renderer. Reading and writing add slots on demand, while applying adds none and reports a
 * pattern without a list.
 */
#include "themes/PropertyField.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "themes/MaterialSelector.h"

namespace swell::MatEditor {

PropertyField::PropertyField(std::string lable, int initialIndex, const std::vector<MaterialPtr>& loadMaterials)
    : _objectFullName(std::move(lable)) {
    // WriteArray ignores a negative index, which would leave the entry without slots, so such an
    // index becomes 0.
    WriteArray(loadMaterials, initialIndex < 0 ? 0 : initialIndex);
}

std::shared_ptr<MaterialsArray> PropertyField::ReadArray(int customIndex) {
    if (customIndex < 0) return nullptr;
    // With two slots, reading index 4 adds slots 2, 3 and 4.
    UpdateWithMax(customIndex + 1);
    return _materialsScheme[size_t(customIndex)];
}

void PropertyField::UpdateWithMax(int max) {
    while (SupportSchemes() < max) _materialsScheme.push_back(std::make_shared<MaterialsArray>());
}

void PropertyField::WriteArray(const std::vector<MaterialPtr>& array, int index) {
    if (index < 0) return;
    UpdateWithMax(index + 1);
    auto& slot = _materialsScheme[size_t(index)];
    if (!slot) slot = std::make_shared<MaterialsArray>();
    // Whoever got this slot from ReadArray sees the new list too, because the object stays.
    slot->_assignedMaterials = array;   // a copy of the caller's list
}

void PropertyField::AssignedAllMaterialsTo(Renderer& tgComponent) const {
    int pattern = MaterialSelector::SelectedIndex();
    std::string failure;
    // The range test has to come first, since the null test below indexes the vector.
    if (pattern < 0 || pattern >= SupportSchemes())
        failure = "IndexOutOfRangeException: pattern index " + std::to_string(pattern) + " is beyond the " +
                  std::to_string(SupportSchemes()) + " material schemes of " + _objectFullName;
    else if (!_materialsScheme[size_t(pattern)])
        failure = "NullReferenceException: material scheme " + std::to_string(pattern) + " of " + _objectFullName +
                  " is empty";
    if (!failure.empty()) {
        Log::Exception(failure, &tgComponent.gameObject());
        return;
    }
    tgComponent.SetSharedMaterials(_materialsScheme[size_t(pattern)]->_assignedMaterials);
}

}  // namespace swell::MatEditor
