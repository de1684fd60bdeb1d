// Frame time of the full level drawn offscreen at 720 x 1280 (EGL surfaceless; llvmpipe on
// a machine without a GPU), with the bot racing. The target is under 8 ms per frame.
// - BM_RenderLevelFrame: one game frame per iteration, simulation and drawing, finished
//   with glFinish so the rasteriser's work is counted; 300 frames from the start tap.
// - BM_SimulateLevelFrame: the same frames without drawing, to tell the two apart.
// Counters: median_ms and p90_ms over the 300 frames, draw_calls (max per frame).
// No multisampling, as on a phone at this resolution.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/GameServices.h"
#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "platform/backend/gl/GlApi.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "race/LevelController.h"

using namespace swell;

namespace {

constexpr int kFrames = 300;

void RunLevelFrames(benchmark::State& state, bool draw) {
    GameServices services;
    std::string error;
    if (!services.Open({}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto context = gl::GlContext::Create({.kind = gl::GlContextKind::Offscreen, .width = 720, .height = 1280, .samples = 0}, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    LevelController::ResetForTests();
    Random::Seed(1);
    SurferBot bot(1);
    std::vector<double> ms;
    int drawCalls = 0;
    {
        GameSession session;
        GameView view(*context, session, services.Ads());
        if (!view.Create(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        session.WaitForLevel();
        session.loop.RunFor(0.6f);
        session.TapObject("StartButton");
        bot.BeginLevel(session.runtime.scene);
        view.SetDrawing(draw);
        const float dt = session.loop.frameSeconds;
        for (int i = 0; i < 30; ++i) view.Step(dt);   // shaders compiled, meshes uploaded
        for (auto _ : state) {
            view.SetPointer(bot.Decide(dt), 360, 760);
            const auto t0 = std::chrono::steady_clock::now();
            view.Step(dt);
            if (draw) glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            context->EndFrame();
            const double seconds = std::chrono::duration<double>(t1 - t0).count();
            state.SetIterationTime(seconds);
            ms.push_back(seconds * 1000.0);
            if (draw) drawCalls = std::max(drawCalls, view.LastFrameStats().drawCalls);
        }
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    }
    if (draw) state.counters["draw_calls"] = drawCalls;
    context.reset();
    services.Close();
    LevelController::ResetForTests();
}

void BM_RenderLevelFrame(benchmark::State& state) { RunLevelFrames(state, true); }
void BM_SimulateLevelFrame(benchmark::State& state) { RunLevelFrames(state, false); }

}  // namespace

BENCHMARK(BM_RenderLevelFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulateLevelFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
