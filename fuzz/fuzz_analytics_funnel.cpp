// The reader of the game's analytics lines (the funnel tool): any bytes are counted line by
// line, each non-blank line once, as an event or as a bad line; level numbers stay in range.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "tools/balance/AnalyticsFunnel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    const std::string text(AsText(data, size));
    std::istringstream in(text);
    balance::Funnel f;
    balance::AddDevice(in, f);
    int lines = 0;
    std::istringstream again(text);
    for (std::string line; std::getline(again, line);) lines += line.find_first_not_of(" \t\r") != std::string::npos;
    Check(f.events + f.badLines == lines, "a line counted twice or not at all");
    for (const auto& [level, counts] : f.levels) Check(level >= 0 && level <= 1000001, "a level out of range");
    return 0;
}
