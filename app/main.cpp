// swell: the game. `swell --headless` plays levels without a window with the seeded bot:
//   --levels N      levels to play (default 5)
//   --seed S        seed of the game's and the bot's random numbers (default 1)
//   --dt SECONDS    frame time (default 1/60)
//   --data DIR      data folder: the progress store and analytics.jsonl. Without it a
//                   headless run uses a fresh scratch folder (removed at exit), so the same
//                   seed always gives the same output.
//   --has-window    exit status 0 when this build can open a window (used by `make play`)
// The windowed game is not part of this executable yet.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

#include "app/HeadlessRunner.h"
#include "monetization/TelemetryManager.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"

namespace {

constexpr const char* kStoreFileName = "progress.store";

void Usage() {
    std::cerr << "usage: swell --headless [--levels N] [--seed S] [--dt SECONDS] [--data DIR]\n"
                 "       swell --has-window\n";
}

bool ParseInt(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno || !end || *end || end == text || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseSeed(const char* text, uint64_t& out) {
    char* end = nullptr;
    errno = 0;
    if (*text == '-') return false;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno || !end || *end || end == text) return false;
    out = v;
    return true;
}

bool ParseSeconds(const char* text, float& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text, &end);
    // Longer frames than the engine's cap would be cut to it anyway.
    if (errno || !end || *end || end == text || !(v > 0) || v > 1.0 / 3.0) return false;
    out = float(v);
    return true;
}

// A fresh folder under the system temp folder for runs that keep nothing.
std::string MakeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "swell-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace swell;
    bool headless = false;
    RunnerOptions options;
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        if (!std::strcmp(arg, "--has-window")) return 1;
        if (!std::strcmp(arg, "--headless")) {
            headless = true;
        } else if (!std::strcmp(arg, "--levels") && value && ParseInt(value, 0, 1000000, n)) {
            options.levels = int(n);
            ++i;
        } else if (!std::strcmp(arg, "--seed") && value && ParseSeed(value, options.seed)) {
            ++i;
        } else if (!std::strcmp(arg, "--dt") && value && ParseSeconds(value, options.frameSeconds)) {
            ++i;
        } else if (!std::strcmp(arg, "--data") && value && *value) {
            dataDir = value;
            ++i;
        } else {
            std::cerr << "swell: bad argument '" << arg << "'" << (value ? "" : " (missing value?)") << "\n";
            Usage();
            return 2;
        }
    }
    if (!headless) {
        std::cerr << "swell: this build has no window; run `swell --headless`\n";
        Usage();
        return 2;
    }

    const bool scratch = dataDir.empty();
    if (scratch) dataDir = MakeScratchFolder();
    if (dataDir.empty() || !EnsureFolder(dataDir)) {
        std::cerr << "swell: can't use the data folder\n";
        return 1;
    }
    int status = 0;
    {
        KeyValueStore store((std::filesystem::path(dataDir) / kStoreFileName).string());
        JsonLinesAnalytics analytics(dataDir, [] { return Time::UnscaledNow(); });
        Store::Use(&store);
        TelemetryManager::UseSdk(&analytics);
        std::vector<LevelResult> results = RunHeadless(options, std::cout);
        if (int(results.size()) < options.levels) status = 1;
        // What was written without a save (the wear-off counters, the first-run flag) is
        // made durable at exit, as the platform does when the app ends; then the events.
        store.Save();
        analytics.Flush();
        TelemetryManager::UseSdk(nullptr);
        Store::Use(nullptr);
    }
    if (scratch) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    return status;
}
