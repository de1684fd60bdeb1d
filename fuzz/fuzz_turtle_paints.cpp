// The turtle paints asset reader (themes/TurtelPaint.json): any text loads or is refused with a
// reason, and a refusal leaves the paints as they were.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "themes/ThemeAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    QuietLog();
    std::string error;
    std::vector<std::shared_ptr<const TurtlePaint>> paints;
    if (!ParseTurtlePaints(std::string(AsText(data, size)), paints, error)) {
        Check(!error.empty(), "turtle paints refused without a reason");
        Check(paints.empty(), "turtle paints half-loaded");
    }
    for (const auto& p : paints) Check(p != nullptr, "a null paint");
    return 0;
}
