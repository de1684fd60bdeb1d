// Frame time of the full level drawn offscreen at 720 x 1280 (EGL surfaceless; llvmpipe on
// a machine without a GPU), with the bot racing. The target is 6 ms per frame (median).
// - BM_RenderLevelFrame: one game frame per iteration, simulation and drawing, finished
//   with glFinish so the rasteriser's work is counted; 1,000 frames from the start tap.
// - BM_RenderLevelFramePasses: the same frames with every pass finished and timed on its
//   own: clear, opaque meshes, sky, transparent meshes, particles, UI (medians, ms).
// - BM_SimulateLevelFrame: the same frames without drawing, to tell the two apart.
// Counters: median_ms and p90_ms of the wall time over the frames; cpu_median_ms, the
// process's CPU time per frame (every llvmpipe thread included: on a shared machine it
// counts the work, not the waiting for a core); main_cpu_median_ms, the calling thread's
// alone (simulation, scene walk, vertex shading and binning: llvmpipe rasterises on its
// own threads); draw_calls (max and median per frame).
// llvmpipe's threads: LP_NUM_THREADS (0 draws on the calling thread). Run it pinned, e.g.
//   LP_NUM_THREADS=0 taskset -c 12 bench_render --benchmark_filter=Render
// No multisampling, as on a phone at this resolution.
#include <algorithm>
#include <chrono>
#include <ctime>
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

constexpr int kFrames = 1000;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void RunLevelFrames(benchmark::State& state, bool draw, bool timePasses = false) {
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
    std::vector<double> ms, cpuMs, mainCpuMs, calls;
    std::vector<double> passMs[gl::FrameStats::kPassCount];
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
        view.SetTimingPasses(timePasses);
        const float dt = session.loop.frameSeconds;
        for (int i = 0; i < 30; ++i) view.Step(dt);   // shaders compiled, meshes uploaded
        for (auto _ : state) {
            view.SetPointer(bot.Decide(dt), 360, 760);
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ProcessCpuSeconds(), m0 = ThreadCpuSeconds();
            view.Step(dt);
            if (draw) glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            cpuMs.push_back((ProcessCpuSeconds() - c0) * 1000.0);
            mainCpuMs.push_back((ThreadCpuSeconds() - m0) * 1000.0);
            context->EndFrame();
            const double seconds = std::chrono::duration<double>(t1 - t0).count();
            state.SetIterationTime(seconds);
            ms.push_back(seconds * 1000.0);
            if (draw) drawCalls = std::max(drawCalls, view.LastFrameStats().drawCalls);
            if (draw) calls.push_back(view.LastFrameStats().drawCalls);
            for (int p = 0; p < gl::FrameStats::kPassCount; ++p) passMs[p].push_back(view.LastFrameStats().passMs[p]);
        }
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
        state.counters["cpu_median_ms"] = Median(cpuMs);
        state.counters["main_cpu_median_ms"] = Median(mainCpuMs);
    }
    if (draw) {
        state.counters["draw_calls"] = drawCalls;
        state.counters["draw_calls_median"] = Median(calls);
    }
    if (timePasses) {
        static const char* const kNames[gl::FrameStats::kPassCount] = {"clear_ms", "opaque_ms", "sky_ms",
                                                                       "transparent_ms", "particles_ms", "ui_ms"};
        for (int p = 0; p < gl::FrameStats::kPassCount; ++p) state.counters[kNames[p]] = Median(passMs[p]);
    }
    context.reset();
    services.Close();
    LevelController::ResetForTests();
}

void BM_RenderLevelFrame(benchmark::State& state) { RunLevelFrames(state, true); }
void BM_SimulateLevelFrame(benchmark::State& state) { RunLevelFrames(state, false); }
// Each pass finished and timed on its own (medians per pass); slower than the frame above.
void BM_RenderLevelFramePasses(benchmark::State& state) { RunLevelFrames(state, true, true); }

}  // namespace

BENCHMARK(BM_RenderLevelFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLevelFramePasses)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulateLevelFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
