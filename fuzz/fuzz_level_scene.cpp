// The level scene asset reader: any text gives a config the scene can be built from (an odd
// strip of at least three columns, at least one obstacle pool); every error line names the file.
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
    Check(!config->obstacles.empty(), "no obstacle pool");
    CheckErrorLines(log, "level_scene.json", kAnyCount);   // the file, and each bad obstacle entry
    return 0;
}
