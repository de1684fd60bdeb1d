// The material list of one registry entry for one pattern: the materials in the order of the
// renderer's material slots. An element may be empty (no material in that slot).
#pragma once
#include <vector>

#include "platform/render/Material.h"

namespace swell::MatEditor {

class MaterialsArray {
public:
    std::vector<MaterialPtr> _assignedMaterials;   // "Materials list"; starts empty

    MaterialsArray() = default;
    explicit MaterialsArray(std::vector<MaterialPtr> materials) : _assignedMaterials(std::move(materials)) {}

    int Size() const { return static_cast<int>(_assignedMaterials.size()); }
    auto begin() const { return _assignedMaterials.begin(); }
    auto end() const { return _assignedMaterials.end(); }

    // The first element that is the same material object as `from` becomes `to`; an empty
    // `from` fills the first empty element. Nothing happens when nothing matches.
    void Replace(const MaterialPtr& from, const MaterialPtr& to);
    // Element `index` becomes `to`; an index outside the list is a caller error and ignored.
    void Replace(int index, const MaterialPtr& to);
    // Keeps the first min(old, new) elements in order; new elements are empty.
    void ChangeArraySize(int newSize);
};

}  // namespace swell::MatEditor
