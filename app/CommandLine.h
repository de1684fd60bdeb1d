// The `swell` command line: one table of flags (CommandLine.cpp), each with the value it takes
// and its range, so adding a flag is one line there. Every fault is named exactly: an
// unknown flag, a flag without its value, a value out of its range (with the range).
#pragma once
#include <string>

#include "app/HeadlessRunner.h"
#include "platform/core/Log.h"

namespace swell {

enum class RunMode { Window, Headless, Screenshot, HasWindow };

struct CommandLine {
    RunMode mode = RunMode::Window;
    RunnerOptions runner;            // --levels, --seed, --dt
    std::string dataDir;             // --data; empty: the mode's default
    std::string assetsDir;           // --assets; empty: found next to the executable
    std::string screenshot;          // --screenshot FILE
    int frames = -1;                 // --frames; -1: the mode's default
    std::string tap;                 // --tap CONTROL: tapped before the screenshot
    float waitSeconds = 0;           // --wait SECONDS: more time on the screen before the tap
    bool leaveConsent = false;       // --leave-consent: picture the consent pop-up
    bool afterHit = false;           // --after-hit: the frame just after the first obstacle hit
    std::string audioOut;            // --audio-out FILE.wav: a headless run's sound
    bool stats = false;              // --stats
    bool adaptiveQuality = false;    // --adaptive-quality (the window)
    LogLevel logLevel = LogLevel::Warning;   // --log-level
};

// False with `error` saying what is wrong ("--dt: ..."); `out` is then partly filled.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);
// The usage lines, from the same table.
std::string UsageText();

}  // namespace swell
