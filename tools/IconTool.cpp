// swell-icons: draws the page's app icons from the game itself. It plays the level
// offscreen (EGL, no display) with the seeded bot for a moment into the race, hides the
// interface, draws one square frame of the surfer on the wave at a large size and writes it
// scaled down (area average) to each size asked for.
//   swell-icons OUTDIR [--seed S] [--frames N]   writes OUTDIR/icon-192.png and icon-512.png
// The web page's copies live in app/web/icons/ and are made with
//   build/default/tools/swell-icons app/web/icons
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "app/SurferBot.h"
#include "platform/backend/gl/GlContext.h"
#include "platform/backend/gl/Image.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"

namespace {

using namespace swell;

constexpr int kDrawSize = 1024;   // drawn at this size, then scaled down: smooth edges
constexpr int kSizes[] = {192, 512};

gl::Image ScaleDown(const gl::Image& src, int size) {
    gl::Image out{size, size, std::vector<uint8_t>(size_t(size) * size * 4)};
    for (int y = 0; y < size; ++y) {
        const int y0 = y * src.height / size, y1 = std::max(y0 + 1, (y + 1) * src.height / size);
        for (int x = 0; x < size; ++x) {
            const int x0 = x * src.width / size, x1 = std::max(x0 + 1, (x + 1) * src.width / size);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += src.At(sx, sy)[c];
            const unsigned n = unsigned((x1 - x0) * (y1 - y0));
            uint8_t* px = &out.rgba[(size_t(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) px[c] = uint8_t(sum[c] / n);
            px[3] = 255;   // icons are opaque
        }
    }
    return out;
}

// Plays in a scratch data folder `data` (a first visit: the consent pop-up, level 1).
bool DrawIcon(const std::string& data, uint64_t seed, int frames, gl::Image& image, std::string& error) {
    GameServices services;
    if (!services.Open({.dataDir = data, .ads = false}, error)) return false;
    auto context = gl::GlContext::Create({.kind = gl::GlContextKind::Offscreen, .width = kDrawSize,
                                          .height = kDrawSize, .samples = 4}, error);
    if (!context) return false;
    Random::Seed(seed);
    SurferBot bot(seed);
    GameSession session;
    GameView view(*context, session, nullptr);
    if (!view.Create(error)) return false;
    view.SetDrawing(false);
    if (!session.WaitForLevel()) {
        error = "the level scene did not come up";
        return false;
    }
    session.AcceptConsentIfAsked();
    if (!session.TapObject("StartButton")) {
        error = "no start button on the menu";
        return false;
    }
    bot.BeginLevel(session.runtime.scene);
    const float dt = session.loop.frameSeconds;
    for (int i = 0; i < frames; ++i) {
        view.SetPointer(bot.Decide(dt), kDrawSize * 0.5f, kDrawSize * 0.6f);
        view.Step(dt);
    }
    view.SetPointer(false, 0, 0);
    // The picture is the game's world alone: no menus, counters or bars.
    std::vector<Canvas*> canvases;
    session.runtime.scene.FindComponentsInScene(canvases);
    for (Canvas* c : canvases) c->gameObject().SetActive(false);
    view.SetDrawing(true);
    view.Step(dt);
    image = context->ReadPixels();
    context->EndFrame();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: swell-icons OUTDIR [--seed S] [--frames N]\n");
        return 2;
    }
    const std::string outDir = argv[1];
    uint64_t seed = 2;   // a daylight pattern
    int frames = 150;
    for (int i = 2; i + 1 < argc; i += 2) {
        char* end = nullptr;
        const long long v = std::strtoll(argv[i + 1], &end, 10);
        if (!end || *end || v < 0) {
            std::fprintf(stderr, "swell-icons: %s needs a whole number, got '%s'\n", argv[i], argv[i + 1]);
            return 2;
        }
        if (!std::strcmp(argv[i], "--seed")) seed = uint64_t(v);
        else if (!std::strcmp(argv[i], "--frames")) frames = int(v);
        else {
            std::fprintf(stderr, "swell-icons: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::string error;
    gl::Image drawn;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "swell-icons-data";
    std::filesystem::remove_all(data);
    const bool drew = DrawIcon(data.string(), seed, frames, drawn, error);
    std::filesystem::remove_all(data);
    if (!drew) {
        std::fprintf(stderr, "swell-icons: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::create_directories(outDir);
    for (int size : kSizes) {
        const std::string file = outDir + "/icon-" + std::to_string(size) + ".png";
        if (!gl::WritePng(file, ScaleDown(drawn, size), error)) {
            std::fprintf(stderr, "swell-icons: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %dx%d\n", file.c_str(), size, size);
    }
    return 0;
}
