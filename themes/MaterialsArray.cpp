/*
 * Edits a list of materials in place, by object or by slot; only a resize changes its length.
 */
#include "themes/MaterialsArray.h"

#include "platform/core/Assert.h"

namespace swell::MatEditor {

void MaterialsArray::Replace(const MaterialPtr& from, const MaterialPtr& to) {
    for (auto& m : _assignedMaterials)
        if (m == from) {
            // Later duplicates stay: in {A, B, A}, replacing A by C gives {C, B, A}.
            m = to;
            return;
        }
}

void MaterialsArray::Replace(int index, const MaterialPtr& to) {
    if (!SWELL_ASSERT(index >= 0 && index < Size(), "Replace: index outside the list; resize it first (ChangeArraySize)"))
        return;
    _assignedMaterials[size_t(index)] = to;
}

void MaterialsArray::ChangeArraySize(int newSize) {
    // A negative size empties the list.
    if (newSize < 0) newSize = 0;
    _assignedMaterials.resize(size_t(newSize));   // keeps the head, new tail elements are empty
}

}  // namespace swell::MatEditor
