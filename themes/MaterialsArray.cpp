#include "themes/MaterialsArray.h"

#include <cassert>

namespace swell::MatEditor {

void MaterialsArray::Replace(const MaterialPtr& from, const MaterialPtr& to) {
    for (auto& m : _assignedMaterials)
        if (m == from) {
            m = to;
            return;
        }
}

void MaterialsArray::Replace(int index, const MaterialPtr& to) {
    assert(index >= 0 && index < Size() && "Replace: index outside the list; resize it first (ChangeArraySize)");
    if (index < 0 || index >= Size()) return;
    _assignedMaterials[size_t(index)] = to;
}

void MaterialsArray::ChangeArraySize(int newSize) {
    if (newSize < 0) newSize = 0;
    _assignedMaterials.resize(size_t(newSize));   // keeps the head, new tail elements are empty
}

}  // namespace swell::MatEditor
