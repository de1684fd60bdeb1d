// One themed-object entry of the material registry: its key (the object's full name with its
// renderer kind) and one material list per pattern index ("scheme" slots).
// - Slot count never shrinks; reading or writing slot p grows it to p + 1 with new empty lists.
// - Written lists are copies: the caller's vector is never kept.
// - A slot may be empty (null) only when a file said so; applying it is then a logged failure.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "themes/MaterialsArray.h"

namespace swell {
class Renderer;
}

namespace swell::MatEditor {

class PropertyField {
public:
    // The object's full name and renderer kind, e.g. "Environment/Sea::MeshRenderer".
    // Names the object with its component type; normally needs no hand edits.
    std::string _objectFullName;
    // The material schemes applied to the renderer: slot p is the list for pattern p.
    std::vector<std::shared_ptr<MaterialsArray>> _materialsScheme;

    PropertyField() = default;
    // `initialIndex` + 1 slots; slot `initialIndex` holds a copy of `loadMaterials`.
    PropertyField(std::string lable, int initialIndex, const std::vector<MaterialPtr>& loadMaterials);

    const std::string& Lable() const { return _objectFullName; }
    int SupportSchemes() const { return static_cast<int>(_materialsScheme.size()); }
    const std::string& ToString() const { return _objectFullName; }
    auto begin() const { return _materialsScheme.begin(); }
    auto end() const { return _materialsScheme.end(); }

    // True for no entry and for an entry whose full name is empty (a free slot).
    static bool IsNullOrEmpty(const PropertyField* field) { return !field || field->_objectFullName.empty(); }
    static bool IsNullOrEmpty(const std::shared_ptr<PropertyField>& field) { return IsNullOrEmpty(field.get()); }

    // Grows the slots to `customIndex` + 1 when there are fewer, then returns that slot
    // (null only for a negative index or an empty slot read from a file).
    std::shared_ptr<MaterialsArray> ReadArray(int customIndex);
    // Grows the slot array to `max` when it is shorter; existing slots stay where they are.
    void UpdateWithMax(int max);
    // Grows the slots to `index` + 1 when needed, then slot `index` holds a copy of `array`.
    // The slot object stays; only its list is replaced.
    void WriteArray(const std::vector<MaterialPtr>& array, int index);
    // The renderer's shared list becomes the list of the current pattern. A failure (pattern
    // beyond the slots, an empty slot) is logged as an exception line; the renderer then
    // keeps what it had.
    void AssignedAllMaterialsTo(Renderer& tgComponent) const;
};

}  // namespace swell::MatEditor
