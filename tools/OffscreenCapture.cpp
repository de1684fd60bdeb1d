/*
 * Renders the runtime's scene once at the asked size and saves the pixels as a PNG, returning
 * false as soon as the context, the renderer or the file write fails.
 */
#include "tools/OffscreenCapture.h"

#include "platform/backend/gl/GlContext.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/GlSceneRenderer.h"
#include "scene/art/UiArt.h"

namespace swell::MatEditor {

bool CaptureSceneToPng(Runtime& runtime, const std::string& pngPath, int width, int height, std::string& error) {
    gl::GlContextDef def;
    def.kind = gl::GlContextKind::Offscreen;
    def.width = width;
    def.height = height;
    // Locals die in reverse order, so the context outlives the renderer, and sprites outlives the
    // renderer that points to it.
    std::unique_ptr<gl::GlContext> context = gl::GlContext::Create(def, error);
    if (!context) return false;
    SpriteRegistry sprites;   // the level's UI pictures, as the game registers them
    RegisterUiArt(sprites);
    gl::GlRenderer renderer;
    renderer.Ui().SetSprites(&sprites);
    if (!renderer.Create({.gles = context->IsGles()}, error)) return false;
    gl::Image image;
    {
        // The inner scope ends sceneRenderer, which works on the renderer, before renderer.Destroy
        // runs.
        gl::GlSceneRenderer sceneRenderer(runtime.scene, renderer, *context);
        sceneRenderer.Render();   // binds the offscreen frame and draws the scene into it
        image = context->ReadPixels();
        context->EndFrame();
    }
    renderer.Destroy();
    return gl::WritePng(pngPath, image, error);
}

}  // namespace swell::MatEditor
