#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace swell {

bool AssertsStop() {
    // Read at each failure, so nothing is kept: failures are rare.
    const char* mode = std::getenv("SWELL_ASSERTS");
    if (mode && std::string_view(mode) == "stop") return true;
    if (mode && std::string_view(mode) == "log") return false;
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool AssertFailed(const char* condition, const char* message, const char* file, int line) {
    const std::string text = std::string(file) + ":" + std::to_string(line) + ": assertion failed: " + message +
                             " (" + condition + ")";
    Log::Error(text);
    if (AssertsStop()) {
        // The log's sinks may not reach a terminal (tests swap them): say it on stderr too.
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        std::abort();
    }
    return false;
}

}  // namespace swell
