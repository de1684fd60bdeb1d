// The display: its size in pixels and the rendering resolution the game asked for.
// SetResolution lowers the resolution the backend renders at (it scales the result up).
#pragma once

namespace swell {

class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static void SetResolution(int w, int h, bool fullScreen = true) {
        renderWidth_ = w;
        renderHeight_ = h;
        fullScreen_ = fullScreen;
    }
    // 0 until SetResolution: render at the display size.
    static int RenderWidth() { return renderWidth_; }
    static int RenderHeight() { return renderHeight_; }
    static bool FullScreen() { return fullScreen_; }
    // Backend side.
    static void SetDisplaySize(int w, int h) { width_ = w; height_ = h; }
    static void Reset() { renderWidth_ = renderHeight_ = 0; }

private:
    static inline int width_ = 720, height_ = 1280, renderWidth_ = 0, renderHeight_ = 0;
    static inline bool fullScreen_ = true;
};

}  // namespace swell
