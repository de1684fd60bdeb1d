#include "platform/ads/ConsentStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace swell {
namespace {

std::optional<ConsentDialogState> StateFromName(const std::string& name) {
    for (auto s : {ConsentDialogState::Unknown, ConsentDialogState::Applies, ConsentDialogState::DoesNotApply})
        if (name == ConsentDialogStateName(s)) return s;
    return std::nullopt;
}

}  // namespace

const char* ConsentDialogStateName(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Applies: return "applies";
        case ConsentDialogState::DoesNotApply: return "does not apply";
        case ConsentDialogState::Unknown: break;
    }
    return "unknown";
}

ConsentStore::ConsentStore(std::filesystem::path dataDir)
    : path_(dataDir.empty() ? std::filesystem::path() : dataDir / kFileName) {}

ConsentRecord ConsentStore::Load() const {
    ConsentRecord record;
    if (path_.empty()) return record;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return record;   // first start
    std::ostringstream text;
    text << in.rdbuf();
    const std::string where = "LocalAdNetwork: '" + path_.string() + "'";

    auto root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(where + " is not a JSON object; consent starts unknown");
        return record;
    }
    if (auto it = root.find("consentDialogState"); it != root.end()) {
        auto state = it->is_string() ? StateFromName(it->get<std::string>()) : std::nullopt;
        if (state) record.consentDialogState = state;
        else Log::Error(where + " field 'consentDialogState' is not one of \"unknown\", \"applies\", \"does not apply\"");
    }
    if (auto it = root.find("hasUserConsent"); it != root.end()) {
        if (it->is_boolean()) record.hasUserConsent = it->get<bool>();
        else Log::Error(where + " field 'hasUserConsent' is not true or false; no consent recorded");
    }
    return record;
}

bool ConsentStore::Save(const ConsentRecord& record) const {
    if (path_.empty()) return true;
    nlohmann::ordered_json j;
    if (record.consentDialogState) j["consentDialogState"] = ConsentDialogStateName(*record.consentDialogState);
    j["hasUserConsent"] = record.hasUserConsent;

    const auto folder = path_.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!WriteFileAtomic(path_.string(), j.dump() + "\n", error)) {
        Log::Error("LocalAdNetwork: cannot save consent: " + error);
        return false;
    }
    return true;
}

}  // namespace swell
