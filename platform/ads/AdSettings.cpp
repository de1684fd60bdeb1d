#include "platform/ads/AdSettings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace swell {
namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

void Complain(std::string_view fileName, std::string_view what) {
    Log::Error("AdSettings: '" + std::string(fileName) + "': " + std::string(what));
}

struct AdField {
    const char* name;
    std::string AdSettings::*member;
    bool (*valid)(std::string_view);
    const char* form;
};

const AdField kAdFields[] = {
    {"sdkKey", &AdSettings::sdkKey, IsValidSdkKey, "must be 86 characters of letters, digits, '-' and '_'"},
    {"interstitialAdUnitId", &AdSettings::interstitialAdUnitId, IsValidAdUnitId, "must be 16 lowercase hexadecimal digits"},
    {"rewardedAdUnitId", &AdSettings::rewardedAdUnitId, IsValidAdUnitId, "must be 16 lowercase hexadecimal digits"},
    {"bannerAdUnitId", &AdSettings::bannerAdUnitId, IsValidAdUnitId, "must be 16 lowercase hexadecimal digits"},
    {"privacyPolicyUrl", &AdSettings::privacyPolicyUrl, IsValidPrivacyPolicyUrl,
     "must be an https:// or http:// address without spaces"},
};

// Reads one ad-network number; a missing field keeps the default silently.
template <class T>
void ReadNumber(const nlohmann::json& net, const char* field, T& out, double lo, double hi, bool integer,
                std::string_view fileName) {
    auto it = net.find(field);
    if (it == net.end()) return;
    const bool typeOk = integer ? it->is_number_integer() : it->is_number();
    const double v = typeOk ? it->get<double>() : 0.0;
    if (!typeOk || !std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream what;
        what << "field 'adNetwork." << field << "' must be " << (integer ? "an integer" : "a number") << " from " << lo
             << " to " << hi << "; using " << out;
        Complain(fileName, what.str());
        return;
    }
    out = T(integer ? double(it->get<int64_t>()) : v);
}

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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Complain(file.string(), "cannot be read; ads disabled");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

AdSettings AdSettings::Parse(std::string_view json, std::string_view fileName) {
    AdSettings s;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text near the error, which may be the key.
        Complain(fileName, "is not valid JSON (error at byte " + std::to_string(e.byte) + "); ads disabled");
        return s;
    } catch (const nlohmann::json::exception&) {   // e.g. a number beyond range
        Complain(fileName, "holds a value JSON numbers cannot carry; ads disabled");
        return s;
    }
    if (!root.is_object()) {
        Complain(fileName, "is not a JSON object; ads disabled");
        return s;
    }

    bool allGood = true;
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

    if (auto net = root.find("adNetwork"); net != root.end()) {
        if (!net->is_object()) {
            Complain(fileName, "field 'adNetwork' is not an object; using the default ad network");
        } else {
            ReadNumber(*net, "fillRate01", s.adNetwork.fillRate01, 0.0, 1.0, false, fileName);
            ReadNumber(*net, "loadLatencySeconds", s.adNetwork.loadLatencySeconds, 0.0, 600.0, false, fileName);
            ReadNumber(*net, "seed", s.adNetwork.seed, 0.0, double(std::numeric_limits<uint32_t>::max()), true,
                       fileName);
        }
    }
    return s;
}

}  // namespace swell
