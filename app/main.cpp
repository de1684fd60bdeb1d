// swell: the game. `swell --headless` plays levels without a window with the seeded bot:
//   --levels N      levels to play (default 5)
//   --seed S        seed of the game's and the bot's random numbers (default 1)
//   --dt SECONDS    frame time (default 1/60)
//   --data DIR      data folder: the progress store and analytics.jsonl. Without it a
//                   headless run uses a fresh scratch folder (removed at exit), so the same
//                   seed always gives the same output.
//   --has-window    exit status 0 when this build can open a window (used by `make play`)
// `swell` with no mode flag opens the game in a window (app/WindowApp.h; --data DIR, default
// the per-user data folder; --stats shows the draw-call overlay, F3 toggles it;
// --adaptive-quality lets the particle budget follow the frame time, as the web page does).
// `swell --screenshot FILE [--frames N] [--data DIR] [--seed S] [--stats]` renders the level
// offscreen with the bot playing and writes a PNG (app/ScreenshotApp.h).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/GameServices.h"
#include "app/HeadlessRunner.h"
#include "app/ScreenshotApp.h"
#include "app/WindowApp.h"

namespace {

void Usage() {
    std::cerr << "usage: swell [--data DIR] [--stats] [--adaptive-quality]\n"
                 "       swell --headless [--levels N] [--seed S] [--dt SECONDS] [--data DIR]\n"
                 "       swell --screenshot FILE [--frames N] [--seed S] [--data DIR] [--stats]\n"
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

}  // namespace

int main(int argc, char** argv) {
    using namespace swell;
    bool headless = false;
    RunnerOptions options;
    std::string dataDir;
    std::string screenshot;
    long long frames = -1;
    bool stats = false;
    bool adaptiveQuality = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        if (!std::strcmp(arg, "--has-window")) return CanOpenWindow() ? 0 : 1;
        if (!std::strcmp(arg, "--headless")) {
            headless = true;
        } else if (!std::strcmp(arg, "--screenshot") && value && *value) {
            screenshot = value;
            ++i;
        } else if (!std::strcmp(arg, "--frames") && value && ParseInt(value, 0, 10000000, frames)) {
            ++i;
        } else if (!std::strcmp(arg, "--stats")) {
            stats = true;
        } else if (!std::strcmp(arg, "--adaptive-quality")) {
            adaptiveQuality = true;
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
    if (!screenshot.empty()) {
        ScreenshotOptions shot{.file = screenshot, .dataDir = dataDir, .seed = options.seed, .stats = stats};
        if (frames >= 0) shot.frames = int(frames);
        return RunScreenshot(shot, std::cout, std::cerr);
    }
    if (!headless)
        return RunWindow({.dataDir = dataDir, .stats = stats, .frames = int(std::max(frames, 0ll)), .adaptiveQuality = adaptiveQuality},
                         std::cerr);

    GameServices services;
    std::string error;
    if (!services.Open({.dataDir = dataDir}, error)) {
        std::cerr << "swell: " << error << "\n";
        return 1;
    }
    std::vector<LevelResult> results = RunHeadless(options, std::cout);
    // What was written without a save (the wear-off counters, the first-run flag) is made
    // durable at exit, as the platform does when the app ends; then the events (Close).
    services.Close();
    return int(results.size()) < options.levels ? 1 : 0;
}
