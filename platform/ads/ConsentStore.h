// The local ad network's consent record in the data folder (ad_consent.json):
//   {"consentDialogState":"applies","hasUserConsent":true}
// - Save replaces the file atomically: temp file in the same folder, fsync, rename over the
//   old file, fsync the folder. A crash leaves the old record or the new one.
// - A missing file is a first start (defaults, no log); an unreadable or malformed one logs
//   one error line naming the file and the field, and the defaults are used.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdSdk.h"

namespace swell {

struct ConsentRecord {
    std::optional<ConsentDialogState> consentDialogState;   // none until the first start-up
    bool hasUserConsent = false;
};

class ConsentStore {
public:
    static constexpr const char* kFileName = "ad_consent.json";

    // An empty folder keeps the record in memory only.
    explicit ConsentStore(std::filesystem::path dataDir);

    ConsentRecord Load() const;
    // The record in `text`; `fileName` names the source in error lines.
    static ConsentRecord Parse(std::string_view text, const std::string& fileName);
    bool Save(const ConsentRecord& record) const;   // false (and one error line) on failure

    const std::filesystem::path& FilePath() const { return path_; }

private:
    std::filesystem::path path_;
};

const char* ConsentDialogStateName(ConsentDialogState state);

}  // namespace swell
