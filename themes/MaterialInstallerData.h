// The material registry: the pattern names and, per themed object, one material list per
// pattern. Runtime reads it to dress renderers; authoring (setters' registration, the
// swell-matedit tool) writes it.
// - Positions in `allProps` never move. A slot is free when it is null or its entry has an
//   empty full name; a new entry takes the first free slot or is appended. Setters store
//   positions, so a position stays valid for as long as its entry is not removed.
// - A pattern's index is its position in `listName`, not its `index` number. The two agree
//   while patterns are only added by name and none is cleared.
// - Adding a pattern grows every named entry to the pattern count.
// - "The current pattern" is MaterialSelector::SelectedIndex(), read at the moment of a call.
// Main thread only.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "themes/PropertyField.h"

namespace swell::MatEditor {

class MaterialSetter;

// One pattern: its number (used only to find it by number) and its display name.
struct IndexName {
    int index = 0;
    std::string name;
};

class MaterialInstallerData {
public:
    static constexpr const char* kMenuEntry = "Installers/Material";   // authoring menu entry
    static constexpr const char* kDefaultFileName = "New mat data";

    std::vector<IndexName> listName{{0, "Default"}};        // the patterns; position = pattern index
    std::vector<std::shared_ptr<PropertyField>> allProps;    // the entries; position = registry index

    // Iterates the entries in list order, free slots included.
    auto begin() const { return allProps.begin(); }
    auto end() const { return allProps.end(); }

    // The first named entry whose full name equals `lable` (ordinal), or null.
    std::shared_ptr<PropertyField> Read(std::string_view lable) const;
    // The entry at `index` when that slot is not free; null otherwise (also outside the list).
    std::shared_ptr<PropertyField> Read(int index) const;
    // Position of the first slot holding this same entry object; -1 for none or a free entry.
    int ReadPropertyIndex(const std::shared_ptr<PropertyField>& field) const;
    // Empties the slot when it holds a named entry; false for a free slot or outside the list.
    bool RemoveProperty(int index);
    // Registers `setter`'s key with `mats` for the current pattern, or refreshes that list
    // when the key exists; returns the entry's position.
    int Write(const MaterialSetter& setter, const std::vector<MaterialPtr>& mats);
    // Stores a copy of `mats` for the current pattern in the entry at `index`; an error line
    // when there is no entry there.
    void UpdateMaterialList(int index, const std::vector<MaterialPtr>& mats);

    // "Unknow pattern" outside the list, "[null]" for a blank name, else the name.
    std::string ReadIndex(int index) const;
    int SupportPatternsCount() const { return static_cast<int>(listName.size()); }
    bool SupportPatternIndex(int index) const { return index >= 0 && index < SupportPatternsCount(); }
    // Renames the first pattern numbered `index`, or appends (`index`, `name`) and grows entries.
    void WriteIndex(int index, const std::string& name);
    // Appends a pattern named `name`, numbered by the count before the append, unless a
    // pattern with exactly that name exists. An empty name matches no pattern.
    void WriteIndex(const std::string& name);
    // Removes the first pattern numbered `index`; later patterns move up one position and no
    // entry's slots change. False when there is none.
    bool ClearIndex(int index);
    const std::vector<IndexName>& EnumerateIndexes() const { return listName; }

    // Places a new entry in the first free slot or at the end; returns its position.
    int InsertNewPropField(std::shared_ptr<PropertyField> field);
    // Grows every named entry to the pattern count.
    void CheckProps();
};

}  // namespace swell::MatEditor
