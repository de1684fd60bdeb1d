// `swell --screenshot FILE`: plays the level offscreen (EGL surfaceless, no X server) with
// the seeded bot at a fixed frame time and writes one frame as a PNG.
// - The bot looks at the menu for a moment, accepts the consent pop-up if it comes up, then
//   taps start.
// - frames: frames played after the start tap (default 240, four seconds into the race);
//   0 keeps the menu. A level that ends sooner is kept with its end panel, 1.5 s after the
//   outcome (so a large N pictures the win or lose panel).
// - tap: a control tapped just before the kept frame ("SettingsButton" pictures the settings
//   panel over the menu, "PauseButton" the paused overlay over the race).
// - waitSeconds: more time on the kept screen before the tap (an ad has loaded by then).
// - leaveConsent: the consent pop-up is left up, unanswered, and pictured.
// - afterHit: the frame is kept a few frames after the player's surfer first hits an obstacle
//   (the jolt and the flash), or at `frames` if it never does.
// - Only the kept frame is drawn, so a long run costs the simulation alone.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/backend/gl/FrameStats.h"
#include "platform/backend/gl/Image.h"

namespace swell {

struct ScreenshotOptions {
    std::string file;
    int frames = 240;
    std::string dataDir;       // empty: a scratch folder, like the headless runner
    uint64_t seed = 1;
    int width = 720, height = 1280;
    int samples = 4;           // multisampling of the offscreen target
    bool stats = false;        // draw the draw-call overlay into the picture
    bool ads = true;           // the local ad network (banner, interstitials) as in the window
    std::string tap;           // a control tapped before the kept frame; empty: none
    float waitSeconds = 0;     // more time on the screen before the tap
    bool leaveConsent = false; // picture the consent pop-up instead of answering it
    bool afterHit = false;     // keep the frame just after the first obstacle hit
};

struct ScreenshotResult {
    gl::Image image;
    gl::FrameStats stats;          // of the kept frame
    int maxDrawCalls = 0;          // over every drawn frame (all of them with drawEveryFrame)
    bool levelEnded = false;       // the end panel was up when the frame was kept
};

// Plays and renders; with `drawEveryFrame` every frame is drawn (draw-call budget tests).
// False with `error` set when no offscreen context or renderer can be made, or when what the
// run played could not be saved in options.dataDir.
bool RenderLevelFrame(const ScreenshotOptions& options, ScreenshotResult& result, std::string& error,
                      bool drawEveryFrame = false);

// The command: renders and writes options.file; exit status 0 on success.
int RunScreenshot(const ScreenshotOptions& options, std::ostream& out, std::ostream& err);

}  // namespace swell
