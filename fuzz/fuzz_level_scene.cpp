// The level scene asset reader: any text gives a config the scene can be built from (an odd
// strip of 3 to 201 columns, 1 to 16 obstacle pools, counts that allocate little); every error
// line names the file.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "scene/LevelAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    MemoryLogSink& log = QuietLog();
    auto config = ParseLevelSceneConfig(std::string(AsText(data, size)), "level_scene.json");
    Check(config != nullptr, "no config");
    Check(config->stripColumns >= 3 && config->stripColumns % 2 == 1, "strip columns not odd and at least 3");
    Check(config->stripColumns <= 201, "strip too wide");
    Check(!config->obstacles.empty() && config->obstacles.size() <= 16, "no obstacle pool, or too many");
    for (const ObstaclePoolDef& p : config->obstacles)
        Check(p.prewarm >= 0 && p.prewarm <= 100 && p.minHeight <= p.maxHeight, "a pool out of range");
    Check(config->coinArcPrewarm >= 0 && config->coinArcPrewarm <= 200 && config->coinReserve >= 0 &&
              config->coinReserve <= 1000 && config->coinsPerArc >= 1 && config->coinsPerArc <= 20,
          "coin counts out of range");
    Check(config->cleanerOffsetX < 0, "the cleaner ahead of the player");
    CheckErrorLines(log, "level_scene.json", kAnyCount);   // the file, and each bad obstacle entry
    return 0;
}
