// The display: its size in pixels and the rendering resolution the game asked for.
// SetResolution lowers the resolution the backend renders at (it scales the result up).
// The state lives in the current EngineContext.
#pragma once
#include "platform/core/EngineContext.h"

namespace swell {

class Screen {
public:
    static int Width() { return S().width; }
    static int Height() { return S().height; }
    static void SetResolution(int w, int h, bool fullScreen = true) {
        ScreenState& s = S();
        s.renderWidth = w;
        s.renderHeight = h;
        s.fullScreen = fullScreen;
    }
    // 0 until SetResolution: render at the display size.
    static int RenderWidth() { return S().renderWidth; }
    static int RenderHeight() { return S().renderHeight; }
    static bool FullScreen() { return S().fullScreen; }
    // Backend side.
    static void SetDisplaySize(int w, int h) {
        S().width = w;
        S().height = h;
    }
    static void Reset() {
        S().renderWidth = S().renderHeight = 0;
        S().fullScreen = true;
    }

private:
    static ScreenState& S() { return EngineContext::Current().screen; }
};

}  // namespace swell
