// The analytics registry asset reader: any text gives parallel lists of event names and
// parameter entries; every error line names the file.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "scene/LevelAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    MemoryLogSink& log = QuietLog();
    auto registry = ParseTelemetryRegistry(std::string(AsText(data, size)), "telemetry_events.json");
    Check(registry != nullptr, "no registry");
    Check(registry->eventNames.size() == registry->eventParameters.size(), "names and parameters not parallel");
    CheckErrorLines(log, "telemetry_events.json", 2);   // one line per field at fault: debug, events
    return 0;
}
