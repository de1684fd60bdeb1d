/*
 * Keeps the ad consent record as one JSON object on disk and reads it back. Load passes the file's
 * text to Parse, and Save writes the whole record anew. The dialog state is stored as a name from
 * ConsentDialogStateName in both directions, so what was saved reads back as the same state. A
 * field that cannot be read falls back to no state or no consent.
 */
#include "platform/ads/ConsentStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/FileIO.h"
#include "platform/core/JsonField.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace swell {
namespace {

// Matches against the names that Save writes; renaming one makes the state in existing files
// unreadable. A new enumerator must be added to this list too.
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

// An empty path_ marks a memory-only store: Load then gives the defaults and Save reports success.
ConsentStore::ConsentStore(std::filesystem::path dataDir)
    : path_(dataDir.empty() ? std::filesystem::path() : dataDir / kFileName) {}

ConsentRecord ConsentStore::Load() const {
    if (path_.empty()) return {};
    std::string text, error;
    switch (ReadTextFile(path_.string(), text, error)) {
        case TextFileStatus::Missing: return {};   // first start
        case TextFileStatus::Failed:
            Log::Error("LocalAdNetwork: " + error + "; consent starts unknown");
            return {};
        case TextFileStatus::Read: break;
    }
    return Parse(text, path_.string());
}

ConsentRecord ConsentStore::Parse(std::string_view text, const std::string& fileName) {
    ConsentRecord record;
    const std::string where = "LocalAdNetwork: '" + fileName + "'";
    nlohmann::json root;
    std::string error;
    if (!ParseJsonObject(text, root, error)) {
        Log::Error(where + " is " + error + "; consent starts unknown");
        return record;
    }
    JsonFields fields(root, where);
    if (const nlohmann::json* state = fields.Find("consentDialogState")) {
        // A bad state does not end the parse; the consent flag below is still read.
        auto known = state->is_string() ? StateFromName(state->get<std::string>()) : std::nullopt;
        if (known) record.consentDialogState = known;
        else fields.Complain("consentDialogState", "is not one of \"unknown\", \"applies\", \"does not apply\"");
    }
    if (fields.Find("hasUserConsent") && !fields.Read("hasUserConsent", record.hasUserConsent))
        record.hasUserConsent = false;   // no consent recorded
    return record;
}

bool ConsentStore::Save(const ConsentRecord& record) const {
    if (path_.empty()) return true;
    nlohmann::ordered_json j;
    // Left out while there is none, not saved as "unknown", so the next start can tell that no
    // state has been recorded yet.
    if (record.consentDialogState) j["consentDialogState"] = ConsentDialogStateName(*record.consentDialogState);
    j["hasUserConsent"] = record.hasUserConsent;

    const auto folder = path_.parent_path();
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder that already exists is
    // not an error.
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!WriteFileAtomic(path_.string(), j.dump() + "\n", error)) {
        Log::Error("LocalAdNetwork: cannot save consent: " + error);
        return false;
    }
    return true;
}

}  // namespace swell
