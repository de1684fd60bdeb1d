// The level generation asset reader: any text gives a config (defaults for what it could not
// read) whose course runs forwards within the allowed lengths; every error line names the file.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "scene/LevelAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    MemoryLogSink& log = QuietLog();
    auto config = ParseLevelGenerationConfig(std::string(AsText(data, size)), "level_generation.json");
    Check(config != nullptr, "no config");
    Check(config->minDisLevel >= 500 && config->minDisLevel <= config->maxDisLevel && config->maxDisLevel <= 20000,
          "course length out of range");
    Check(config->addDistancePer10Level >= 0 && config->addDistancePer10Level <= 1000, "extra length out of range");
    Check(config->ObstacleHeights.size() <= 16 && config->ObstacleZ.size() <= 16, "too many obstacle bands");
    CheckErrorLines(log, "level_generation.json", kAnyCount);
    return 0;
}
