/*
 * Turns the JSON ad settings into an AdSettings value, testing the required strings one by one.
 * Load reads the file and hands its text to Parse, which walks a table of fields: look up, check
 * the type, check the form, copy. One failure there leaves ads off, yet the fields that passed
 * keep their values, so a privacy address can be usable while an ad unit id is wrong. The ad
 * network's numbers are read last and have no say in whether ads are on.
 */
#include "platform/ads/AdSettings.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/JsonField.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace swell {
namespace {

// Plain range tests do not depend on the locale, and a negative char just gives false, where
// std::isalnum would be undefined.
bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

void Complain(std::string_view fileName, std::string_view what) {
    Log::Error("AdSettings: '" + std::string(fileName) + "': " + std::string(what));
}

// `form` completes the error line after the field's name, so it describes the rule without quoting
// the value.
struct AdField {
    const char* name;
    std::string AdSettings::*member;
    bool (*valid)(std::string_view);
    const char* form;
};

// Adding a row makes that setting a condition for ads; the row order is also the order of the
// error lines.
const AdField kAdFields[] = {
    {"sdkKey", &AdSettings::sdkKey, IsValidSdkKey, "must be 86 characters of letters, digits, '-' and '_'"},
    {"interstitialAdUnitId", &AdSettings::interstitialAdUnitId, IsValidAdUnitId, "must be 16 lowercase hexadecimal digits"},
    {"rewardedAdUnitId", &AdSettings::rewardedAdUnitId, IsValidAdUnitId, "must be 16 lowercase hexadecimal digits"},
    {"bannerAdUnitId", &AdSettings::bannerAdUnitId, IsValidAdUnitId, "must be 16 lowercase hexadecimal digits"},
    {"privacyPolicyUrl", &AdSettings::privacyPolicyUrl, IsValidPrivacyPolicyUrl,
     "must be an https:// or http:// address without spaces"},
};

}  // namespace

bool IsValidSdkKey(std::string_view key) {
    if (key.size() != 86) return false;
    for (char c : key)
        if (!IsAsciiAlnum(c) && c != '-' && c != '_') return false;
    return true;
}

bool IsValidAdUnitId(std::string_view id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!IsLowerHex(c)) return false;
    return true;
}

bool IsValidPrivacyPolicyUrl(std::string_view url) {
    std::string_view rest;
    if (url.substr(0, 8) == "https://") rest = url.substr(8);
    else if (url.substr(0, 7) == "http://") rest = url.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/') return false;   // a host must follow
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    std::string text, error;
    if (ReadTextFile(file.string(), text, error) != TextFileStatus::Read) {
        Log::Error("AdSettings: " + error + "; ads disabled");
        return {};
    }
    return Parse(text, file.string());
}

AdSettings AdSettings::Parse(std::string_view json, std::string_view fileName) {
    AdSettings s;
    nlohmann::json root;
    std::string error;
    if (!ParseJsonObject(json, root, error)) {   // never quotes the text, which may hold the key
        Complain(fileName, "is " + error + "; ads disabled");
        return s;
    }

    bool allGood = true;
    // The loop runs on after a failure, so one start reports all the bad fields.
    for (const AdField& f : kAdFields) {
        auto it = root.find(f.name);
        if (it == root.end()) {
            Complain(fileName, std::string("field '") + f.name + "' is missing; ads disabled");
        } else if (!it->is_string()) {
            Complain(fileName, std::string("field '") + f.name + "' is not a string; ads disabled");
        } else if (!f.valid(it->get_ref<const std::string&>())) {
            Complain(fileName, std::string("field '") + f.name + "' " + f.form + "; ads disabled");
        } else {
            s.*f.member = it->get<std::string>();
            continue;
        }
        allGood = false;
    }
    s.adsEnabled = allGood;

    // An absent section is no error: the defaults in AdNetworkSettings stand.
    if (auto net = root.find("adNetwork"); net != root.end()) {
        if (!net->is_object()) {
            Complain(fileName, "field 'adNetwork' is not an object; using the default ad network");
        } else {
            JsonFields fields(*net, "AdSettings: '" + std::string(fileName) + "'", "adNetwork.");
            fields.Read("fillRate01", s.adNetwork.fillRate01, 0, 1);
            fields.Read("loadLatencySeconds", s.adNetwork.loadLatencySeconds, 0, 600);
            fields.Read("seed", s.adNetwork.seed, 0, std::numeric_limits<uint32_t>::max());
        }
    }
    return s;
}

}  // namespace swell
