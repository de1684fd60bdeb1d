// Draws a running scene once into an offscreen GL target (EGL, no display needed) and writes
// it as a PNG: what swell-matedit's preview saves.
#pragma once
#include <string>

#include "platform/backend/Runtime.h"

namespace swell::MatEditor {

bool CaptureSceneToPng(Runtime& runtime, const std::string& pngPath, int width, int height, std::string& error);

}  // namespace swell::MatEditor
