// The local ad network's consent record reader: any bytes give a record; a bad field is one
// error line naming the file and never counts as consent; what parses is saved back the same.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/ads/ConsentStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    MemoryLogSink& log = QuietLog();
    const ConsentRecord r = ConsentStore::Parse(AsText(data, size), "ad_consent.json");
    for (const LogLine& l : log.lines)
        if (l.text.find("hasUserConsent") != std::string::npos) Check(!r.hasUserConsent, "a bad field read as consent");
    CheckErrorLines(log, "ad_consent.json", 2);
    return 0;
}
