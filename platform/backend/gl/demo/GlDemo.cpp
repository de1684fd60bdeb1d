// gl_demo: renders sample frames offscreen (EGL, no X server needed) and writes PNGs, then
// times the race frame. --window draws through a GLFW window instead (needs a display,
// e.g. xvfb-run). Usage: gl_demo [--out DIR] [--width W] [--height H] [--frames N]
//                                [--samples S] [--gles] [--stats] [--window]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/GlContext.h"
#include "platform/backend/gl/demo/DemoScene.h"

using namespace swell::gl;

// Returns 2 for an unknown option and 1 when the context, the renderer, the scene or a PNG fails,
// with the reason on stderr.
int main(int argc, char** argv) {
    std::string out = ".";
    GlContextDef def{.kind = GlContextKind::Offscreen};
    int frames = 120;
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the loop index on, so the value is not read as an option in its turn. At the end
        // of the arguments it gives an empty string, which atoi turns into 0.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out") out = next();
        else if (a == "--width") def.width = std::atoi(next());
        else if (a == "--height") def.height = std::atoi(next());
        else if (a == "--frames") frames = std::max(1, std::atoi(next()));
        else if (a == "--samples") def.samples = std::atoi(next());
        else if (a == "--gles") def.api = GlApiKind::Gles;
        else if (a == "--stats") stats = true;
        else if (a == "--window") def.kind = GlContextKind::Window;
        else {
            std::fprintf(stderr, "usage: gl_demo [--out DIR] [--width W] [--height H] [--frames N] [--samples S] [--gles] [--stats] [--window]\n");
            return 2;
        }
    }
    std::string error;
    auto ctx = GlContext::Create(def, error);
    if (!ctx) {
        std::fprintf(stderr, "gl_demo: %s\n", error.c_str());
        return 1;
    }
    std::printf("context: %s\n", ctx->Describe().c_str());
    GlRenderer renderer;
    demo::DemoScene scene;
    // The context exists before either call, because both create GL objects. The scene is created
    // only if the renderer succeeded, and both report through the same string.
    if (!renderer.Create({.gles = ctx->IsGles()}, error) || !scene.Create(renderer, error)) {
        std::fprintf(stderr, "gl_demo: %s\n", error.c_str());
        return 1;
    }
    for (auto [screen, name] : {std::pair{demo::DemoScreen::Race, "gl_demo_race.png"}, std::pair{demo::DemoScreen::Menu, "gl_demo_menu.png"}}) {
        // Every screen is rendered twice: a first frame at time 0 supplies the figures for the
        // overlay, and the second, at 1.2 s, is the one saved.
        ctx->BeginFrame();
        scene.Render(renderer, ctx->Width(), ctx->Height(), 0.0f, screen, false);   // the overlay shows the previous frame
        ctx->BeginFrame();
        const FrameStats& s = scene.Render(renderer, ctx->Width(), ctx->Height(), 1.2f, screen, stats);
        // Pixels are read before EndFrame, while the finished image is still the current frame.
        Image img = ctx->ReadPixels();
        ctx->EndFrame();
        std::string path = out + "/" + name;
        if (!WritePng(path, img, error)) {
            std::fprintf(stderr, "gl_demo: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %d draw calls, %d mesh instances, %d triangles, %d particles, %d ui quads\n", path.c_str(),
                    s.drawCalls, s.meshInstances, s.triangles, s.particles, s.uiQuads);
    }
    // Frame time: each frame finished (glFinish) so the GPU work is counted.
    std::vector<double> ms;
    // Scene time advances by a fixed 1/60 s whatever the real speed, so each run times the same
    // sequence of frames.
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        ctx->BeginFrame();
        scene.Render(renderer, ctx->Width(), ctx->Height(), i / 60.0f, demo::DemoScreen::Race);
        glFinish();
        ctx->EndFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Sorting lets the percentiles be read by index: with 120 frames, the median is entry 60 and
    // p90 entry 108. At least one frame is guaranteed above, so both indices are valid.
    std::sort(ms.begin(), ms.end());
    std::printf("race frame %dx%d, %d samples: median %.2f ms, p90 %.2f ms over %d frames\n", ctx->Width(), ctx->Height(),
                def.samples, ms[ms.size() / 2], ms[ms.size() * 9 / 10], frames);
    // GL objects are released while the context is still alive; it is destroyed when main returns.
    renderer.Destroy();
    return 0;
}
