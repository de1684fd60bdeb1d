// swell: the game. The flags and their ranges are in app/CommandLine.cpp (`swell --help`
// prints them). `swell` with no mode flag opens the game in a window (app/WindowApp.h);
// `swell --headless` plays levels without a window with the seeded bot (app/HeadlessRunner.h);
// `swell --screenshot FILE` renders the level offscreen (app/ScreenshotCommand.h); `--tap CONTROL`
// taps a control first (the settings panel, the pause overlay). `--audio-out FILE.wav` renders a
// headless run's sound frame by frame (app/AudioOutput.h).
// - The assets are found as app/AssetFolder.h says; --assets DIR names them.
// - A headless run without --data uses a fresh scratch folder (removed at exit), so the same
//   seed always gives the same output. The window keeps its data in the per-user folder.
// - Exit status: 0 when everything went and was saved; 1 when the run failed, another game
//   holds the data folder (a window says so and exits with 0: the game is open already) or
//   something was not saved (said once on stderr); 2 for a bad command line. Ctrl+C or SIGTERM saves
//   first, then ends the process by that signal.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#include "app/AssetFolder.h"
#include "app/AudioOutput.h"
#include "app/CommandLine.h"
#include "app/GameServices.h"
#include "app/HeadlessRunner.h"
#include "app/ScreenshotCommand.h"
#include "app/StopSignal.h"
#include "app/WindowApp.h"
#include "platform/core/Log.h"
#include "scene/LevelAssets.h"

int main(int argc, char** argv) {
    using namespace swell;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::cout << UsageText();
            return 0;
        }
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(argc, argv, cl, error)) {
        std::cerr << "swell: " << error << "\n" << UsageText();
        return 2;
    }
    Log::SetLevel(cl.logLevel);
    if (cl.mode == RunMode::HasWindow) return CanOpenWindow() ? 0 : 1;

    std::string assets;
    if (!FindAssetFolder(cl.assetsDir, AssetDirectory(), assets, error)) {
        std::cerr << "swell: " << error << "\n";
        return 1;
    }
    SetAssetDirectory(assets);
    Log::Debug("assets: " + assets);

    if (cl.mode == RunMode::Screenshot) {
        ScreenshotOptions shot{.file = cl.screenshot, .dataDir = cl.dataDir, .seed = cl.runner.seed, .stats = cl.stats,
                               .tap = cl.tap, .waitSeconds = cl.waitSeconds, .leaveConsent = cl.leaveConsent,
                               .afterHit = cl.afterHit};
        if (cl.frames >= 0) shot.frames = cl.frames;
        return RunScreenshot(shot, std::cout, std::cerr);
    }
    if (cl.mode == RunMode::Window) {
        const int status = RunWindow({.dataDir = cl.dataDir, .stats = cl.stats, .frames = std::max(cl.frames, 0),
                                      .adaptiveQuality = cl.adaptiveQuality},
                                     std::cerr);
        EndWithStopSignal();
        return status;
    }

    GameServices services;
    if (!services.Open({.dataDir = cl.dataDir}, error)) {
        std::cerr << "swell: " << error << "\n";
        return 1;
    }
    AudioOutput audio;
    if (!cl.audioOut.empty() && !audio.OpenWav(cl.audioOut, error)) {
        std::cerr << "swell: " << error << "\n";
        return 1;
    }
    WatchStopSignals();
    std::vector<LevelResult> results = RunHeadless(cl.runner, std::cout);
    if (!cl.audioOut.empty() && !audio.Close()) {
        std::cerr << "swell: writing " << cl.audioOut << " failed\n";
        return 1;
    }
    // What was written without a save (the wear-off counters, the first-run flag) is made
    // durable at exit, as the platform does when the app ends; then the events (Close).
    services.Close();
    if (!services.NotSaved().empty()) std::cerr << "swell: not saved: " << services.NotSaved() << "\n";
    EndWithStopSignal();
    return int(results.size()) < cl.runner.levels || !services.NotSaved().empty() ? 1 : 0;
}
