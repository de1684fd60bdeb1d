#include "racers/PhysicsParametersConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace swell {
namespace {

// Reads one float field; a field of the wrong type keeps its default and joins `bad`.
void ReadField(const nlohmann::json& j, const char* key, float& out, std::string& bad) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number()) {
        out = it->get<float>();
        return;
    }
    bad += bad.empty() ? "'" : ", '";
    bad += key;
    bad += "'";
}

}  // namespace

std::shared_ptr<const PhysicsParametersConfig> ParsePhysicsParametersConfig(const std::string& text,
                                                                            const std::string& origin) {
    auto config = std::make_shared<PhysicsParametersConfig>();
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("physics parameters: " + origin + ": not a JSON object, using the defaults");
        return config;
    }
    std::string bad;
    float waveHeight = config->WaveHeight();
    ReadField(j, "WaveHeight", waveHeight, bad);
    config->SetWaveHeight(waveHeight);
    ReadField(j, "WaveUpingSpeed", config->WaveUpingSpeed, bad);
    ReadField(j, "obstacleHeightWave", config->obstacleHeightWave, bad);
    if (!bad.empty())
        Log::Error("physics parameters: " + origin + ": field " + bad + " is not a number, using the default");
    return config;
}

std::shared_ptr<const PhysicsParametersConfig> LoadPhysicsParametersConfig(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("physics parameters: can't read " + path + ", using the defaults");
        return std::make_shared<PhysicsParametersConfig>();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParsePhysicsParametersConfig(text.str(), path);
}

}  // namespace swell
