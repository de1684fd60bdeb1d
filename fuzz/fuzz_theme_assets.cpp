// The other theme asset readers (pattern looks, turtle paints, umbrella paints), chosen by the
// first byte: any text loads or is refused with a reason.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "themes/ThemeAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    QuietLog();
    if (size == 0) return 0;
    const std::string text(AsText(data + 1, size - 1));
    std::string error;
    switch (data[0] % 3) {
    case 0: {
        auto looks = ParsePatternLooks(text, error);
        Check(looks != nullptr || !error.empty(), "pattern looks refused without a reason");
        break;
    }
    case 1: {
        std::vector<std::shared_ptr<const TurtlePaint>> paints;
        Check(ParseTurtlePaints(text, paints, error) || !error.empty(), "turtle paints refused without a reason");
        break;
    }
    default: {
        std::vector<MaterialPtr> paints;
        Check(ParseUmbrellaPaints(text, paints, error) || !error.empty(), "umbrella paints refused without a reason");
        break;
    }
    }
    return 0;
}
