// The ad settings reader: any text gives settings whose ads are on only when every value has
// its form, ad-network numbers in range, error lines that name the file, and never the SDK
// key in a log line, whatever its form.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "platform/ads/AdSettings.h"

namespace {

// A key value that no fixed text of the reader can contain: letters, digits, '-' and '_',
// with at least one '_' and three characters.
bool IsRecognisableKey(const std::string& key) {
    if (key.size() < 3 || key.find('_') == std::string::npos) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    MemoryLogSink& log = QuietLog();
    const std::string text(AsText(data, size));
    const AdSettings s = AdSettings::Parse(text, "settings.json");
    if (s.adsEnabled) {
        Check(IsValidSdkKey(s.sdkKey), "ads on with a bad key");
        Check(IsValidAdUnitId(s.interstitialAdUnitId) && IsValidAdUnitId(s.rewardedAdUnitId) &&
                  IsValidAdUnitId(s.bannerAdUnitId),
              "ads on with a bad ad unit id");
        Check(IsValidPrivacyPolicyUrl(s.privacyPolicyUrl), "ads on with a bad privacy address");
    }
    Check(std::isfinite(s.adNetwork.fillRate01) && s.adNetwork.fillRate01 >= 0 && s.adNetwork.fillRate01 <= 1,
          "fill rate out of range");
    Check(std::isfinite(s.adNetwork.loadLatencySeconds) && s.adNetwork.loadLatencySeconds >= 0 &&
              s.adNetwork.loadLatencySeconds <= 600,
          "load latency out of range");
    CheckErrorLines(log, "settings.json", 8);   // one per setting at most, and one for the file

    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_object()) {
        auto key = root.find("sdkKey");
        if (key != root.end() && key->is_string() && IsRecognisableKey(key->get<std::string>()))
            for (const LogLine& l : log.lines) Check(l.text.find(key->get<std::string>()) == std::string::npos, "the SDK key in a log line");
    }
    return 0;
}
