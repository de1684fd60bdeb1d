// Ad settings read from a JSON file (assets/settings.json):
//   { "sdkKey": "...", "interstitialAdUnitId": "...", "rewardedAdUnitId": "...",
//     "bannerAdUnitId": "...", "privacyPolicyUrl": "https://...",
//     "adNetwork": { "fillRate01": 1.0, "loadLatencySeconds": 0.8, "seed": 1 } }
// - The key is 86 characters of letters, digits, '-' and '_'; each ad unit id is 16 lowercase
//   hexadecimal digits; the privacy address starts with https:// or http:// and has no spaces
//   or control characters (it is handed to the platform's URL opener as it is).
// - A value of the wrong form gives one error line naming the setting, never its value, and
//   `adsEnabled` false: the game plays on without ads. The key is never logged.
// - A missing or malformed file, or an ad-network field of the wrong type or range, gives one
//   error line naming the file and the field; defaults are used for it.
// There is no built-in key: without a good file, ads are off.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace swell {

struct AdNetworkSettings {
    float fillRate01 = 1.0f;           // share of loads that get an ad, 0..1
    float loadLatencySeconds = 0.8f;   // time from a load request to its result
    uint32_t seed = 1;                 // the network's own generator, for repeatable runs
};

struct AdSettings {
    std::string sdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string privacyPolicyUrl;      // empty when missing or of the wrong form
    AdNetworkSettings adNetwork;
    bool adsEnabled = false;           // every ad setting above has the right form

    static AdSettings Load(const std::filesystem::path& file);
    // `fileName` names the source in error lines.
    static AdSettings Parse(std::string_view json, std::string_view fileName);
};

bool IsValidSdkKey(std::string_view key);
bool IsValidAdUnitId(std::string_view id);
bool IsValidPrivacyPolicyUrl(std::string_view url);

}  // namespace swell
