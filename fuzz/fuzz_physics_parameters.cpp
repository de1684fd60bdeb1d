// The wave physics asset reader: any text gives a config (defaults for what it could not
// read) with a wave that rises; at most one error line per field, each naming the file.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "racers/PhysicsParametersConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    MemoryLogSink& log = QuietLog();
    auto config = ParsePhysicsParametersConfig(std::string(AsText(data, size)), "physics_parameters.json");
    Check(config != nullptr, "no config");
    Check(config->WaveHeight() >= 1 && config->WaveUpingSpeed >= 1, "a wave that cannot rise");
    CheckErrorLines(log, "physics_parameters.json", 3);
    return 0;
}
