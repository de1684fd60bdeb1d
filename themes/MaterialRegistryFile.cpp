/*
 * Turns the registry into JSON text and back. Loading reads the file, parses the text and checks
 * it pattern by pattern and entry by entry; the first check that fails fills `error` and ends the
 * load with null. Saving walks the same structure the other way and writes null entries and null
 * lists where they stand, because their positions carry meaning.
 */
#include "themes/MaterialRegistryFile.h"

#include <limits>

#include "platform/core/FileIO.h"
#include "platform/core/JsonField.h"
#include "themes/ThemeJson.h"

namespace swell::MatEditor {
namespace {

// The result is false in every case, so a check can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& where, const std::string& what) {
    error = where + ": " + what;
    return false;
}

bool ReadPattern(const Json& j, const std::string& where, IndexName& out, std::string& error) {
    if (!CheckFields(j, where, {"index", "name"}, error)) return false;
    auto index = j.find("index");
    // The tests run left to right: the value is read only once it is known to exist and to be an
    // integer, and its range is checked in 64 bits before it is narrowed to int. For example,
    // 2147483648 is one above the int32_t maximum and is refused instead of wrapping to a negative
    // number.
    if (index == j.end() || !index->is_number_integer() || index->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        index->get<int64_t>() > std::numeric_limits<int32_t>::max())
        return Fail(error, where + ".index",
                    "expected a 32-bit integer" +
                        (index == j.end() ? std::string() : ", not " + DescribeJsonValue(nlohmann::json(*index))));
    out.index = index->get<int>();
    // The name may be missing or null; it then stays empty, and ReadIndex shows such a pattern as
    // "[null]".
    auto name = j.find("name");
    if (name != j.end() && !name->is_null()) {
        if (!name->is_string()) return Fail(error, where + ".name", "expected a text");
        out.name = name->get<std::string>();
    }
    return true;
}

bool ReadEntry(const Json& j, const std::string& where, MaterialCache& cache, std::shared_ptr<PropertyField>& out,
               std::string& error) {
    // A null entry is a free slot: `out` stays null and the read succeeds, so the caller still
    // appends it and the entries after it keep their positions.
    if (j.is_null()) return true;
    if (!CheckFields(j, where, {"_objectFullName", "_materialsScheme"}, error)) return false;
    auto field = std::make_shared<PropertyField>();
    auto name = j.find("_objectFullName");
    if (name == j.end() || !name->is_string()) return Fail(error, where + "._objectFullName", "expected a text");
    field->_objectFullName = name->get<std::string>();
    auto scheme = j.find("_materialsScheme");
    if (scheme != j.end()) {
        if (!scheme->is_array()) return Fail(error, where + "._materialsScheme", "expected a list of material lists");
        for (size_t s = 0; s < scheme->size(); ++s) {
            const Json& slot = (*scheme)[s];
            std::string at = where + "._materialsScheme[" + std::to_string(s) + "]";
            // The position in this list is the pattern index, so a null slot is stored and not
            // skipped. It differs from an object without "_assignedMaterials", which becomes an
            // existing list with no materials; saving keeps the two apart.
            if (slot.is_null()) {
                field->_materialsScheme.push_back(nullptr);
                continue;
            }
            if (!CheckFields(slot, at, {"_assignedMaterials"}, error)) return false;
            auto list = std::make_shared<MaterialsArray>();
            auto mats = slot.find("_assignedMaterials");
            if (mats != slot.end()) {
                if (!mats->is_array()) return Fail(error, at + "._assignedMaterials", "expected a list of materials");
                for (size_t m = 0; m < mats->size(); ++m) {
                    MaterialPtr mat;
                    if (!ReadMaterial((*mats)[m], at + "._assignedMaterials[" + std::to_string(m) + "]", cache, mat, error))
                        return false;
                    list->_assignedMaterials.push_back(std::move(mat));
                }
            }
            field->_materialsScheme.push_back(std::move(list));
        }
    }
    // The entry is handed over only when every list in it was read, so a failure leaves `out`
    // untouched.
    out = std::move(field);
    return true;
}

}  // namespace

std::shared_ptr<MaterialInstallerData> ParseMaterialInstallerData(std::string_view text, std::string& error) {
    Json root;
    if (!ParseJsonText(text, root, error)) return nullptr;
    if (!CheckFields(root, "registry", {"listName", "allProps"}, error)) return nullptr;
    auto data = std::make_shared<MaterialInstallerData>();
    // A new registry starts with the "Default" pattern. Left in, it would take position 0 and push
    // each pattern of the file up by one.
    data->listName.clear();
    auto patterns = root.find("listName");
    if (patterns == root.end() || !patterns->is_array()) {
        Fail(error, "listName", "expected a list of patterns");
        return nullptr;
    }
    for (size_t i = 0; i < patterns->size(); ++i) {
        IndexName p;
        if (!ReadPattern((*patterns)[i], "listName[" + std::to_string(i) + "]", p, error)) return nullptr;
        data->listName.push_back(std::move(p));
    }
    auto props = root.find("allProps");
    if (props == root.end() || !props->is_array()) {
        Fail(error, "allProps", "expected a list of entries (null for a free slot)");
        return nullptr;
    }
    // One cache serves the whole parse and is passed to every material read, across entries and
    // patterns.
    MaterialCache cache;
    for (size_t i = 0; i < props->size(); ++i) {
        std::shared_ptr<PropertyField> field;
        if (!ReadEntry((*props)[i], "allProps[" + std::to_string(i) + "]", cache, field, error)) return nullptr;
        data->allProps.push_back(std::move(field));
    }
    return data;
}

std::shared_ptr<MaterialInstallerData> LoadMaterialInstallerData(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text, error)) return nullptr;
    auto data = ParseMaterialInstallerData(text, error);
    // Puts the path in front of the place, as in "file.json: listName[2].index: expected a 32-bit
    // integer". A message from ReadTextFile is passed on as it came.
    if (!data) error = path + ": " + error;
    return data;
}

std::string MaterialInstallerDataToJson(const MaterialInstallerData& data) {
    Json patterns = Json::array();
    for (auto& p : data.listName) patterns.push_back(Json{{"index", p.index}, {"name", p.name}});
    Json props = Json::array();
    for (auto& field : data.allProps) {
        // Only a null pointer is written as null. An entry with an empty full name is also a free
        // slot, but it is written as an object with its lists, so it loads back in the same form.
        if (!field) {
            props.push_back(nullptr);
            continue;
        }
        Json scheme = Json::array();
        for (auto& slot : field->_materialsScheme) {
            if (!slot) {
                scheme.push_back(nullptr);
                continue;
            }
            Json mats = Json::array();
            for (auto& m : slot->_assignedMaterials) mats.push_back(MaterialToJson(m));
            scheme.push_back(Json{{"_assignedMaterials", mats}});
        }
        props.push_back(Json{{"_objectFullName", field->_objectFullName}, {"_materialsScheme", scheme}});
    }
    Json root = Json::object();
    root["listName"] = patterns;
    root["allProps"] = props;
    return root.dump(2) + "\n";
}

bool SaveMaterialInstallerData(const std::string& path, const MaterialInstallerData& data, std::string& error) {
    // The text is complete before the file write starts.
    return WriteFileAtomic(path, MaterialInstallerDataToJson(data), error);
}

}  // namespace swell::MatEditor
