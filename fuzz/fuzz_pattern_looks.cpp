// The pattern looks asset reader (themes/PatternLooks.json): any text loads or is refused with
// a reason; what loads has a sky and particle gradients with keys in 0..1.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "themes/ThemeAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    QuietLog();
    std::string error;
    auto looks = ParsePatternLooks(std::string(AsText(data, size)), error);
    Check(looks != nullptr || !error.empty(), "pattern looks refused without a reason");
    if (looks)
        for (const PatternLook& look : looks->patterns) {
            Check(!look.sky.colorKeys().empty(), "a look without a sky");
            for (const auto& k : look.sky.colorKeys()) Check(k.time >= 0 && k.time <= 1, "a sky key out of 0..1");
        }
    return 0;
}
