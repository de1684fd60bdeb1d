// The level generation asset reader: any text gives a config (defaults for what it could not
// read) and at most one error line, naming the file.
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
    CheckErrorLines(log, "level_generation.json", 1);
    return 0;
}
