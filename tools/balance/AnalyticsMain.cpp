// swell-analytics: the funnel of the analytics JSON lines the game writes.
//   swell-analytics [--out DIR] FILE_OR_FOLDER...
// Each file is one device (a folder: its analytics files, rotated ones first). Prints the
// funnel; with --out also writes funnel.md, funnel.html and their charts.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/balance/AnalyticsFunnel.h"

int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "swell-analytics: unknown option '%s'\nusage: swell-analytics [--out DIR] FILE_OR_FOLDER...\n",
                         a.c_str());
            return 2;
        } else inputs.push_back(a);
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: swell-analytics [--out DIR] FILE_OR_FOLDER...\n");
        return 2;
    }
    swell::balance::Funnel funnel;
    std::string error;
    if (!swell::balance::ReadFunnel(inputs, funnel, error)) {
        std::fprintf(stderr, "swell-analytics: %s\n", error.c_str());
        return 1;
    }
    std::fputs(swell::balance::FunnelSummary(funnel).c_str(), stdout);
    if (!out.empty()) {
        if (!swell::balance::WriteFunnelReport(funnel, out, error)) {
            std::fprintf(stderr, "swell-analytics: %s\n", error.c_str());
            return 1;
        }
        std::printf("report: %s/funnel.html (and funnel.md)\n", out.c_str());
    }
    return 0;
}
