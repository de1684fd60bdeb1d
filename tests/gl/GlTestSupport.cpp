/*
 * Gives the GL tests a frame to draw into and ways to judge its pixels. SharedOffscreen keeps one
 * context and renderer alive across tests, DrawUiOverBlack draws a UI callback there and reads it
 * back, and the remaining helpers compare or count colours in such images.
 */
#include "GlTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace swell::gl::test {

const char* ApiName(GlApiKind api) { return api == GlApiKind::Gles ? "GLES3" : "GL33"; }

// Asking for the other API destroys the current context and renderer, so pointers taken from them
// earlier are then dead. A failed creation is kept with its error and not tried again until the
// API changes.
Offscreen& SharedOffscreen(GlApiKind api) {
    static Offscreen shared[2];
    // One context is current per thread: keep only the requested one alive.
    static int current = -1;
    const int i = api == GlApiKind::Gles ? 1 : 0;
    if (current != i) {
        if (current >= 0) {
            // The renderer goes before the context that its GL objects belong to.
            shared[current].renderer.reset();
            shared[current].context.reset();
        }
        current = i;
        Offscreen& o = shared[i];
        o.error.clear();
        o.context = GlContext::Create({.kind = GlContextKind::Offscreen, .api = api, .width = 360, .height = 640, .samples = 4}, o.error);
        if (o.context) {
            o.renderer = std::make_unique<GlRenderer>();
            if (!o.renderer->Create({.gles = o.context->IsGles()}, o.error)) o.renderer.reset();
        }
    }
    return shared[i];
}

// The target must hold both a context and a renderer.
Image DrawUiOverBlack(Offscreen& target, const std::function<void(UiBatch&)>& ui) {
    GlContext& ctx = *target.context;
    GlRenderer& r = *target.renderer;
    ctx.BeginFrame();
    r.SetSky({});
    FrameView v;
    v.clearColor = {0, 0, 0, 1};
    r.BeginFrame(ctx.Width(), ctx.Height(), v);
    ui(r.Ui());
    r.EndFrame();
    // Read once the renderer has finished drawing but before the context ends its frame.
    Image img = ctx.ReadPixels();
    ctx.EndFrame();
    if (const char* dir = std::getenv("SWELL_TEST_PNG_DIR")) {
        static int saved = 0;
        std::string error;
        WritePng(std::string(dir) + "/ui-frame-" + std::to_string(++saved) + ".png", img, error);
    }
    return img;
}

Rgb PixelAt(const Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2]};
}

// The largest difference in one channel, not the sum: {0, 128, 255} against {10, 120, 255} gives
// 10.
int ColorDistance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The rect is half-open and clipped to the first image, so the second must be at least as large
// there. A difference equal to the tolerance does not count.
int CountDifferent(const Image& a, const Image& b, int x0, int y0, int x1, int y1, int tolerance) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, a.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, a.width); ++x)
            if (ColorDistance(PixelAt(a, x, y), PixelAt(b, x, y)) > tolerance) ++n;
    return n;
}

int DistinctColors(const Image& img) {
    std::set<int> colors;
    // Keeps the top four bits of each channel, so slight shading is not a new colour: 0 and 15
    // fall together, 16 is apart.
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        colors.insert((img.rgba[i] >> 4) << 8 | (img.rgba[i + 1] >> 4) << 4 | (img.rgba[i + 2] >> 4));
    return static_cast<int>(colors.size());
}

}  // namespace swell::gl::test
