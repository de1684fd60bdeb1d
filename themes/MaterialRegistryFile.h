// The registry asset on disk: JSON with the fields of MaterialInstallerData in declaration
// order. Free slots stay in place (null, or an entry with an empty full name, as they were),
// so stored positions survive a save and a load.
//   {"listName": [{"index": 0, "name": "Day"}],
//    "allProps": [{"_objectFullName": "Environment/Sea::MeshRenderer",
//                  "_materialsScheme": [{"_assignedMaterials": [<material>, null]}]}, null]}
// Loading refuses anything else with a message naming the place; nothing is half-loaded.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "themes/MaterialInstallerData.h"

namespace swell::MatEditor {

std::shared_ptr<MaterialInstallerData> ParseMaterialInstallerData(std::string_view text, std::string& error);
std::shared_ptr<MaterialInstallerData> LoadMaterialInstallerData(const std::string& path, std::string& error);
std::string MaterialInstallerDataToJson(const MaterialInstallerData& data);
// Replaces the file atomically (temp file in the same folder, flushed, renamed, folder flushed).
bool SaveMaterialInstallerData(const std::string& path, const MaterialInstallerData& data, std::string& error);

}  // namespace swell::MatEditor
