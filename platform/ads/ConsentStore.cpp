#include "platform/ads/ConsentStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace swell {
namespace {

std::optional<ConsentDialogState> StateFromName(const std::string& name) {
    for (auto s : {ConsentDialogState::Unknown, ConsentDialogState::Applies, ConsentDialogState::DoesNotApply})
        if (name == ConsentDialogStateName(s)) return s;
    return std::nullopt;
}

bool WriteFileSynced(const std::filesystem::path& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    const bool ok = done == data.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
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
    auto temp = path_;
    temp += ".tmp";
    if (!WriteFileSynced(temp, j.dump() + "\n") || std::rename(temp.c_str(), path_.c_str()) != 0) {
        Log::Error("LocalAdNetwork: cannot save '" + path_.string() + "': " + std::strerror(errno));
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace swell
