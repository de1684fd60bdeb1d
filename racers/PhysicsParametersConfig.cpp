#include "racers/PhysicsParametersConfig.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonField.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace swell {

std::shared_ptr<const PhysicsParametersConfig> ParsePhysicsParametersConfig(const std::string& text,
                                                                            const std::string& origin) {
    auto config = std::make_shared<PhysicsParametersConfig>();
    nlohmann::json j;
    std::string error;
    if (!ParseJsonObject(text, j, error)) {
        Log::Error("physics parameters: " + origin + ": " + error + ", using the defaults");
        return config;
    }
    // A wave must rise (a height and a rate above 0); a hit may cost anything up to the whole wave
    // and more (the descent floors it at 0).
    JsonFields r(j, "physics parameters: " + origin);
    float waveHeight = config->WaveHeight();
    r.Read("WaveHeight", waveHeight, 1, 100);
    config->SetWaveHeight(waveHeight);
    r.Read("WaveUpingSpeed", config->WaveUpingSpeed, 1, 200);
    r.Read("obstacleHeightWave", config->obstacleHeightWave, 0, 100);
    return config;
}

std::shared_ptr<const PhysicsParametersConfig> LoadPhysicsParametersConfig(const std::string& path) {
    std::string text, error;
    if (ReadTextFile(path, text, error) != TextFileStatus::Read) {
        Log::Error("physics parameters: " + error + ", using the defaults");
        return std::make_shared<PhysicsParametersConfig>();
    }
    return ParsePhysicsParametersConfig(text, path);
}

}  // namespace swell
