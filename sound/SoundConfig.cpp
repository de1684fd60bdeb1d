/*
 * Turns the sound settings' JSON text into a SoundConfig. Parsing starts from a config of defaults
 * and overwrites only the fields that pass their checks, while the names of rejected ones gather
 * in one string that is logged at the end. Loading from a path reads the whole file and hands it
 * to the same parser.
 */
#include "sound/SoundConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace swell {

namespace {

// Both bounds are allowed values. An absent key is no error; a rejected one leaves `out` as it was
// and is added to `bad`.
void Read(const nlohmann::json& j, const char* key, float lo, float hi, float& out, std::string& bad) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number() && it->get<double>() >= lo && it->get<double>() <= hi) {
        out = it->get<float>();
        return;
    }
    bad += bad.empty() ? "" : ", ";
    bad += key;
}

void ReadLevel(const nlohmann::json& cues, std::string_view name, CueLevel& level, std::string& bad) {
    auto it = cues.find(std::string(name));
    if (it == cues.end()) return;
    if (!it->is_object()) {
        bad += bad.empty() ? "" : ", ";
        bad += name;
        return;
    }
    std::string inner;
    Read(*it, "gain", 0, 1, level.gain, inner);
    Read(*it, "pitch", 0.25f, 4, level.pitch, inner);
    if (!inner.empty()) {
        bad += bad.empty() ? "" : ", ";
        // The cue's name prefixes the list once: with both fields bad, coin is reported as
        // "coin.gain, pitch".
        bad += std::string(name) + "." + inner;
    }
}

}  // namespace

SoundConfig ParseSoundConfig(const std::string& text, const std::string& origin) {
    SoundConfig c;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("sounds: " + origin + ": not a JSON object, using the default levels");
        return c;
    }
    std::string bad;
    Read(j, "effectsVolume", 0, 1, c.effectsVolume, bad);
    Read(j, "musicVolume", 0, 1, c.musicVolume, bad);
    Read(j, "musicFadeSeconds", 0, 10, c.musicFadeSeconds, bad);
    Read(j, "adDuck", 0, 1, c.adDuck, bad);
    Read(j, "coinPitchStep", 0, 12, c.coinPitchStep, bad);
    Read(j, "coinArcGapSeconds", 0, 5, c.coinArcGapSeconds, bad);
    if (auto cues = j.find("cues"); cues != j.end() && cues->is_object()) {
        // Names are looked up from kCueNames, whose order must match Cue; other keys under "cues"
        // are ignored without a message.
        for (size_t i = 0; i < c.cues.size(); ++i) ReadLevel(*cues, kCueNames[i], c.cues[i], bad);
    } else if (cues != j.end()) {
        bad += bad.empty() ? "cues" : ", cues";
    }
    if (!bad.empty()) Log::Error("sounds: " + origin + ": bad or out-of-range " + bad + ", using the defaults there");
    return c;
}

SoundConfig LoadSoundConfig(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("sounds: can't read " + path + ", using the default levels");
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseSoundConfig(ss.str(), path);
}

}  // namespace swell
