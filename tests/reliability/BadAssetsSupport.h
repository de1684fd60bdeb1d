// Shared by the bad-asset tests: the error lines a capture holds.
#pragma once
#include <string>
#include <vector>

#include "tests/sdk/SdkTestSupport.h"

namespace swell::test {

inline std::vector<std::string> ErrorTexts(const LogCapture& log) {
    std::vector<std::string> out;
    for (const LogLine& l : log.sink.lines)
        if (l.kind == LogKind::Error) out.push_back(l.text);
    return out;
}

}  // namespace swell::test
