// The scene commands' providers in this build: the level scene's builder (scene/) and the
// offscreen scene renderer (platform/backend/gl). A build without either refuses record or
// preview with a message that says so.
#include "tools/MatEditHooks.h"

#ifdef SWELL_MATEDIT_LEVEL_SCENE
#include "scene/LevelScene.h"
#endif
#ifdef SWELL_MATEDIT_GL
#include "tools/OffscreenCapture.h"
#endif

namespace swell::MatEditor {

MatEditHooks DefaultMatEditHooks() {
    MatEditHooks hooks;
#ifdef SWELL_MATEDIT_LEVEL_SCENE
    hooks.buildLevel = BuildLevelScene;
#endif
#ifdef SWELL_MATEDIT_GL
    hooks.capture = CaptureSceneToPng;
#endif
    return hooks;
}

}  // namespace swell::MatEditor
