// The page's canvas as a GL context: WebGL 2 made through emscripten's HTML5 API, sized by
// the page (not by GLFW, whose window size call turns into a fullscreen request whenever the
// size asked for equals the screen's, as a phone's canvas does at one device pixel per CSS
// pixel). The backing store's size is whatever Resize set last; the browser scales it to
// the canvas's CSS size.
//
// Context loss: the browser may drop the context (phones do in the background). While it is
// lost, IsLost() is true and GL calls do nothing; when it is restored, `onRestored` runs
// once in the next frame (from TakeRestored), and every GL object made before is gone.
#pragma once
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "platform/backend/gl/GlContext.h"

namespace swell::web {

struct WebCanvasDef {
    const char* canvas = "#canvas";   // CSS selector
    bool antialias = true;
};

class WebCanvasContext final : public gl::GlContext {
public:
    static std::unique_ptr<WebCanvasContext> Create(const WebCanvasDef& def, std::string& error);
    ~WebCanvasContext() override;

    void BeginFrame() override;
    void EndFrame() override {}   // the browser presents the frame after the animation frame
    gl::Image ReadPixels() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Resize(int width, int height, std::string& error) override;
    bool IsGles() const override { return true; }

    bool IsLost() const { return lost_; }
    // True once after the context came back: the caller rebuilds its GPU resources.
    bool TakeRestored();

private:
    static EM_BOOL OnLost(int, const void*, void* self);
    static EM_BOOL OnRestored(int, const void*, void* self);

    std::string canvas_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle_ = 0;
    int width_ = 0, height_ = 0;
    bool lost_ = false, restored_ = false;
};

}  // namespace swell::web
