/*
 * Finds and stores material lists by key or by position. Registration goes through Write, which
 * looks up the setter's key and then either refreshes the entry it finds or places a new one;
 * later refreshes go straight to the stored position through UpdateMaterialList. Both ask
 * MaterialSelector which pattern is selected, so the selection has to be set before either call.
 */
#include "themes/MaterialInstallerData.h"

#include <string>

#include "platform/core/Log.h"
#include "themes/MaterialSelector.h"
#include "themes/MaterialSetter.h"

namespace swell::MatEditor {

std::shared_ptr<PropertyField> MaterialInstallerData::Read(std::string_view lable) const {
    for (auto& p : allProps)
        if (!PropertyField::IsNullOrEmpty(p) && p->_objectFullName == lable) return p;
    return nullptr;
}

std::shared_ptr<PropertyField> MaterialInstallerData::Read(int index) const {
    if (index < 0 || index >= static_cast<int>(allProps.size())) return nullptr;
    auto& p = allProps[size_t(index)];
    return PropertyField::IsNullOrEmpty(p) ? nullptr : p;
}

// Compares entry objects, not names, so the result is the slot of this very object even if another
// entry has the same full name.
int MaterialInstallerData::ReadPropertyIndex(const std::shared_ptr<PropertyField>& field) const {
    if (PropertyField::IsNullOrEmpty(field)) return -1;
    for (size_t i = 0; i < allProps.size(); ++i)
        if (allProps[i] == field) return static_cast<int>(i);
    return -1;
}

// Read refuses free slots and positions outside the list, so the write below stays in bounds. The
// slot is set to null instead of being erased: after removing 1 from 0, 1, 2, the last entry is
// still at 2 and the next new entry takes 1.
bool MaterialInstallerData::RemoveProperty(int index) {
    if (!Read(index)) return false;
    allProps[size_t(index)] = nullptr;
    return true;
}

int MaterialInstallerData::Write(const MaterialSetter& setter, const std::vector<MaterialPtr>& mats) {
    int pattern = MaterialSelector::SelectedIndex();
    if (auto field = Read(setter.Lable())) {
        field->WriteArray(mats, pattern);
        return ReadPropertyIndex(field);
    }
    return InsertNewPropField(std::make_shared<PropertyField>(setter.Lable(), pattern, mats));
}

void MaterialInstallerData::UpdateMaterialList(int index, const std::vector<MaterialPtr>& mats) {
    auto field = Read(index);
    if (!field) {
        Log::Error("Field is null on index " + std::to_string(index));
        return;
    }
    field->WriteArray(mats, MaterialSelector::SelectedIndex());
}

std::string MaterialInstallerData::ReadIndex(int index) const {
    if (!SupportPatternIndex(index)) return "Unknow pattern";
    const std::string& name = listName[size_t(index)].name;
    if (name.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return "[null]";
    return name;
}

void MaterialInstallerData::WriteIndex(int index, const std::string& name) {
    // The match is on the number, not the position. A rename leaves the pattern count as it was,
    // so it returns without CheckProps.
    for (auto& p : listName)
        if (p.index == index) {
            p.name = name;
            return;
        }
    listName.push_back({index, name});
    CheckProps();
}

void MaterialInstallerData::WriteIndex(const std::string& name) {
    if (!name.empty())
        for (auto& p : listName)
            if (p.name == name) return;
    // With two patterns in the list the new one is numbered 2, which is also the position it lands
    // on.
    listName.push_back({SupportPatternsCount(), name});
    CheckProps();
}

bool MaterialInstallerData::ClearIndex(int index) {
    for (auto it = listName.begin(); it != listName.end(); ++it)
        if (it->index == index) {
            listName.erase(it);
            return true;
        }
    return false;
}

int MaterialInstallerData::InsertNewPropField(std::shared_ptr<PropertyField> field) {
    for (size_t i = 0; i < allProps.size(); ++i)
        if (PropertyField::IsNullOrEmpty(allProps[i])) {
            allProps[i] = std::move(field);
            return static_cast<int>(i);
        }
    allProps.push_back(std::move(field));
    return static_cast<int>(allProps.size()) - 1;
}

void MaterialInstallerData::CheckProps() {
    for (auto& p : allProps)
        if (!PropertyField::IsNullOrEmpty(p)) p->UpdateWithMax(SupportPatternsCount());
}

}  // namespace swell::MatEditor
