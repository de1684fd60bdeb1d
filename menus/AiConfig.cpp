#include "menus/AiConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace swell {

namespace {

// A non-empty list of strings, or an error line and the built-in list.
void ReadNames(const nlohmann::json& root, const char* field, std::vector<std::string>& out,
               const std::string& origin) {
    auto it = root.find(field);
    if (it == root.end()) return;
    std::vector<std::string> names;
    bool ok = it->is_array() && !it->empty();
    for (size_t i = 0; ok && i < it->size(); ++i) {
        ok = (*it)[i].is_string() && !(*it)[i].get_ref<const std::string&>().empty();
        if (ok) names.push_back((*it)[i].get<std::string>());
    }
    if (ok) out = std::move(names);
    else
        Log::Error("AiConfig: " + origin + ": '" + field + "' must be a non-empty list of names; using the built-in list");
}

}  // namespace

std::shared_ptr<const AiConfig> ParseAiConfig(const std::string& text, const std::string& origin) {
    auto config = std::make_shared<AiConfig>();
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("AiConfig: " + origin + ": not a JSON object; using the built-in names and flags");
        return config;
    }
    ReadNames(root, "namesAi", config->namesAi, origin);
    ReadNames(root, "flagCountry", config->flagCountry, origin);
    return config;
}

std::shared_ptr<const AiConfig> LoadAiConfig(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("AiConfig: can't read " + path + "; using the built-in names and flags");
        return std::make_shared<AiConfig>();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseAiConfig(text.str(), path);
}

}  // namespace swell
