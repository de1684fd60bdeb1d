// Per-frame cost of the full level scene at 1/60 s frames with the bot playing, and heap
// allocations per frame after the first second of play.
// - Each iteration plays one whole level (seeded), from the start tap to the end panel.
// - Only the frame itself goes into the counters (engine + game logic, no window); the bot's decision and
//   the pointer update between frames are not.
// Counters: median_ns (median frame), p99_ns, allocs_per_frame and alloc_frames (frames with
// any allocation) after the first second, frames (per level); of the allocations after the
// first second, race_allocs_per_frame while no racer has crossed the finish and
// end_allocs_per_level from the crossing frame on (finish effects, the beach, the outcome);
// reload_allocs_per_level over the end panel and the scene reload that follows (not timed).
// Sound plays on the null audio backend; voices_per_level counts the voices it started.
// --trace_allocs[=N]: also prints where the counted allocations come from (the busiest call
// stacks of the race frames, the level ends and the reloads); timings are then meaningless.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/HeadlessRunner.h"
#include "bench/AllocationCounter.h"
#include "monetization/TelemetryManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"
#include "race/LevelController.h"

using namespace swell;

namespace {

constexpr float kWarmUpSeconds = 1.0f;
bool g_traceAllocations = false;
int g_traceTop = 12;   // stacks printed per table
enum TraceTable { kRaceTable, kEndTable, kReloadTable };
void TraceInto(int table) {
    if (g_traceAllocations) bench::TraceInto(table);
}

void BM_LevelFrame(benchmark::State& state) {
    KeyValueStore store;   // in memory: a level end saves without touching the disk
    Store::Use(&store);
    TelemetryManager::UseSdk(nullptr);
    auto backend = std::make_unique<NullAudioBackend>();
    NullAudioBackend& voices = *backend;
    AudioEngine audio(std::move(backend));
    Audio::Use(&audio);
    std::vector<double> frameNs;
    long long allocations = 0, measuredFrames = 0, allocFrames = 0, levelFrames = 0;
    long long raceAllocations = 0, raceFrames = 0, endAllocations = 0, reloadAllocations = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        LevelController::ResetForTests();
        Random::Seed(seed);
        SurferBot bot(seed++);
        GameSession session;
        session.WaitForLevel();
        session.loop.RunFor(0.5f);
        session.TapObject("StartButton");
        bot.BeginLevel(session.runtime.scene);
        Ref<LevelController> lc = LevelController::Self();
        const double start = Time::Now();
        state.ResumeTiming();
        while (lc && !lc->outcomeApplied() && Time::Now() - start < 240) {
            session.loop.SetPointer(bot.Decide(session.loop.frameSeconds));
            const bool racing = !lc->gameOver;   // this frame may be the crossing: it counts as the end
            if (Time::Now() - start > kWarmUpSeconds) TraceInto(racing ? kRaceTable : kEndTable);
            const long long before = bench::Allocations();
            const auto t0 = std::chrono::steady_clock::now();
            session.loop.Step();
            const auto t1 = std::chrono::steady_clock::now();
            const long long made = bench::Allocations() - before;
            TraceInto(-1);
            frameNs.push_back(double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count()));
            ++levelFrames;
            if (Time::Now() - start > kWarmUpSeconds) {
                allocations += made;
                allocFrames += made > 0;
                ++measuredFrames;
                const bool crossedNow = lc && lc->gameOver;
                if (racing && !crossedNow) {
                    raceAllocations += made;
                    ++raceFrames;
                } else {
                    endAllocations += made;
                }
            }
        }
        state.PauseTiming();
        TraceInto(kReloadTable);
        const long long beforeReload = bench::Allocations();
        session.loop.SetPointer(false);   // the thumb lifts, as after a race, so the panel takes the tap
        session.loop.Step();
        if (!session.Continue()) state.SkipWithError("the next level did not come up");
        reloadAllocations += bench::Allocations() - beforeReload;
        TraceInto(-1);
        state.ResumeTiming();
    }
    std::sort(frameNs.begin(), frameNs.end());
    const double n = double(frameNs.size());
    state.counters["median_ns"] = frameNs.empty() ? 0 : frameNs[frameNs.size() / 2];
    state.counters["p99_ns"] = frameNs.empty() ? 0 : frameNs[size_t(n * 0.99)];
    state.counters["allocs_per_frame"] = measuredFrames ? double(allocations) / double(measuredFrames) : 0;
    state.counters["alloc_frames"] = double(allocFrames);
    state.counters["frames"] = double(levelFrames) / double(state.iterations());
    state.counters["race_allocs_per_frame"] = raceFrames ? double(raceAllocations) / double(raceFrames) : 0;
    state.counters["end_allocs_per_level"] = double(endAllocations) / double(state.iterations());
    state.counters["voices_per_level"] = double(voices.starts) / double(state.iterations());
    Audio::Use(nullptr);
    state.counters["reload_allocs_per_level"] = double(reloadAllocations) / double(state.iterations());
    Store::Use(nullptr);
}
BENCHMARK(BM_LevelFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).substr(0, 14) == "--trace_allocs") {
            g_traceAllocations = true;
            if (std::string_view(argv[i]).substr(0, 15) == "--trace_allocs=") g_traceTop = std::max(1, std::atoi(argv[i] + 15));
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_traceAllocations) {
        bench::PrintTopSites(kRaceTable, "race frames after the first second (the crossing frame included)", g_traceTop);
        bench::PrintTopSites(kEndTable, "level ends (after the crossing frame)", g_traceTop);
        bench::PrintTopSites(kReloadTable, "reloads (end panel tap and the next level's build)", g_traceTop, 12);
    }
    return 0;
}
