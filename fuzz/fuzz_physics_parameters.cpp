// The wave physics asset reader: any text gives a config (defaults for what it could not
// read) and at most one error line, naming the file.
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
    CheckErrorLines(log, "physics_parameters.json", 1);
    return 0;
}
