// Wave physics values shared by every racer of a level (one data asset per level scene).
// Loaded from JSON; every field has a default, so a file may set only what it changes.
#pragma once
#include <memory>
#include <string>

namespace swell {

class PhysicsParametersConfig {
public:
    // Highest wave height a racer can climb to, world units.
    float WaveHeight() const { return _waveHeight; }
    void SetWaveHeight(float v) { _waveHeight = v; }

    float WaveUpingSpeed = 20.0f;       // height units per second: descent rate and base of the climb rate
    float obstacleHeightWave = 8.0f;    // wave height lost on an obstacle hit

private:
    float _waveHeight = 30.0f;
};

// Reads {"WaveHeight": f, "WaveUpingSpeed": f, "obstacleHeightWave": f} from `path`
// (WaveHeight 1 to 100, WaveUpingSpeed 1 to 200, obstacleHeightWave 0 to 100).
// A missing file or malformed JSON logs one error line naming the file; a field of the wrong
// type or out of range one line naming the file, the field, the value and the range. What could
// not be read keeps its default.
std::shared_ptr<const PhysicsParametersConfig> LoadPhysicsParametersConfig(const std::string& path);
// The same from JSON text; `origin` names the source in the error line.
std::shared_ptr<const PhysicsParametersConfig> ParsePhysicsParametersConfig(const std::string& text,
                                                                            const std::string& origin);

}  // namespace swell
