// The umbrella paints asset reader (themes/UmbrellaPaints.json): any text loads or is refused
// with a reason, and a refusal leaves the paints as they were.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "themes/ThemeAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    QuietLog();
    std::string error;
    std::vector<MaterialPtr> paints;
    if (!ParseUmbrellaPaints(std::string(AsText(data, size)), paints, error)) {
        Check(!error.empty(), "umbrella paints refused without a reason");
        Check(paints.empty(), "umbrella paints half-loaded");
    }
    return 0;
}
