/*
 * Turns JSON text into the lists of names and flags, starting from an AiConfig that already holds
 * the built-in ones. Loading reads the file and passes its text on to parsing, with the path as
 * origin. A failure at either step is logged and still returns a usable config, not null.
 */
#include "menus/AiConfig.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonField.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace swell {

namespace {

// A name tag shows one name and one flag: a list longer than this is a mistake in the file.
constexpr size_t kMostNames = 1000;
// Counted in UTF-8 bytes: 40 two-byte letters make 80, which is too long.
constexpr size_t kLongestName = 64;

// A non-empty list of non-empty strings, or an error line and the built-in list.
void ReadNames(JsonFields& fields, const char* field, std::vector<std::string>& out) {
    const nlohmann::json* list = fields.Find(field);
    if (!list) return;
    // Gathered aside so a late bad entry leaves `out` untouched: ["Kai", ""] keeps the whole
    // built-in list.
    std::vector<std::string> names;
    bool ok = list->is_array() && !list->empty() && list->size() <= kMostNames;
    // Testing `ok` first stops at the first bad entry and keeps a non-array from being indexed.
    for (size_t i = 0; ok && i < list->size(); ++i) {
        const nlohmann::json& name = (*list)[i];
        // The type test must come first, since get_ref throws on a non-string.
        ok = name.is_string() && !name.get_ref<const std::string&>().empty() &&
             name.get_ref<const std::string&>().size() <= kLongestName;
        if (ok) names.push_back(name.get<std::string>());
    }
    if (ok) out = std::move(names);
    else
        fields.Complain(field, "must be a list of 1 to " + std::to_string(kMostNames) + " names of 1 to " +
                                   std::to_string(kLongestName) + " characters; using the built-in list");
}

}  // namespace

std::shared_ptr<const AiConfig> ParseAiConfig(const std::string& text, const std::string& origin) {
    auto config = std::make_shared<AiConfig>();
    nlohmann::json root;
    std::string error;
    if (!ParseJsonObject(text, root, error)) {
        Log::Error("AiConfig: " + origin + ": " + error + "; using the built-in names and flags");
        return config;
    }
    JsonFields fields(root, "AiConfig: " + origin);
    // Each field stands alone: bad flags do not discard good names.
    ReadNames(fields, "namesAi", config->namesAi);
    ReadNames(fields, "flagCountry", config->flagCountry);
    return config;
}

std::shared_ptr<const AiConfig> LoadAiConfig(const std::string& path) {
    std::string text, error;
    if (ReadTextFile(path, text, error) != TextFileStatus::Read) {
        Log::Error("AiConfig: " + error + "; using the built-in names and flags");
        return std::make_shared<AiConfig>();
    }
    return ParseAiConfig(text, path);
}

}  // namespace swell
