// The `swell` command line: any arguments (the input split at NUL bytes) are taken or
// refused with a reason, never crash; what is taken lies in each flag's range.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"swell"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (size) args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    swell::CommandLine cl;
    std::string error;
    if (!swell::ParseCommandLine(int(argv.size()), argv.data(), cl, error)) {
        if (error.empty()) std::abort();   // a refusal always says why
        return 0;
    }
    const float dt = cl.runner.frameSeconds;
    if (!(dt >= 0.001f && dt <= 1.0f / 3.0f + 1e-6f)) std::abort();
    if (cl.runner.levels < 0 || cl.runner.levels > 1000000 || cl.frames < -1 || cl.frames > 10000000) std::abort();
    if (cl.mode == swell::RunMode::Screenshot && cl.screenshot.empty()) std::abort();
    return 0;
}
