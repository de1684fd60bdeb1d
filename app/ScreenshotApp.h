// The renderer side of `swell --screenshot` (app/ScreenshotCommand.h): the level played with
// the bot and one frame drawn into an offscreen target, kept as an image.
#pragma once
#include <string>

#include "app/ScreenshotCommand.h"
#include "platform/backend/gl/FrameStats.h"
#include "platform/backend/gl/Image.h"

namespace swell {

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

}  // namespace swell
