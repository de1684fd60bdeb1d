// The computer racers' name-tag asset reader: any text gives non-empty lists of non-empty
// names and flags (the built-in list for a bad field); every error line names the file.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "menus/AiConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    MemoryLogSink& log = QuietLog();
    auto config = ParseAiConfig(std::string(AsText(data, size)), "ai_config.json");
    Check(config != nullptr, "no config");
    Check(!config->namesAi.empty() && !config->flagCountry.empty(), "an empty list");
    for (const std::string& n : config->namesAi) Check(!n.empty(), "an empty name");
    for (const std::string& f : config->flagCountry) Check(!f.empty(), "an empty flag");
    CheckErrorLines(log, "ai_config.json", 2);
    return 0;
}
