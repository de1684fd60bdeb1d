// The material registry asset reader: any text loads whole or is refused with a reason; what
// loads writes back to JSON that loads to the same JSON again.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "themes/MaterialRegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    QuietLog();
    std::string error;
    auto registry = MatEditor::ParseMaterialInstallerData(AsText(data, size), error);
    if (!registry) {
        Check(!error.empty(), "refused without a reason");
        return 0;
    }
    const std::string once = MatEditor::MaterialInstallerDataToJson(*registry);
    std::string again;
    auto reread = MatEditor::ParseMaterialInstallerData(once, again);
    Check(reread != nullptr, "its own output does not load");
    Check(MatEditor::MaterialInstallerDataToJson(*reread) == once, "the round trip changes it");
    return 0;
}
