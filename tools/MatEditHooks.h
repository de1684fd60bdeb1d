// What swell-matedit needs from the rest of the game for its scene commands (record,
// preview): the authored level scene and an offscreen renderer. Everything else in the tool
// works on the registry file alone.
#pragma once
#include <functional>
#include <string>

#include "platform/backend/Runtime.h"
#include "platform/core/Scene.h"

namespace swell::MatEditor {

struct MatEditHooks {
    // Builds the authored level scene into the given scene, as a scene load would; it must
    // hook the themes in (InstallThemes). Empty: record and preview are refused.
    SceneBuilder buildLevel;
    // Draws the runtime's current scene offscreen and writes a PNG of `width` x `height`.
    // Empty: preview is refused.
    std::function<bool(Runtime& runtime, const std::string& pngPath, int width, int height, std::string& error)> capture;
};

// The hooks this build of the tool has (tools/MatEditHooks.cpp).
MatEditHooks DefaultMatEditHooks();

}  // namespace swell::MatEditor
