// Per-frame cost of the engine loop: 1,000 components doing light per-frame work and 500
// trigger colliders moving along the course, at 1/60 s frames (so 0 or 1 physics steps per
// frame, 0.83 on average). Reports the mean time per frame (the benchmark's own figure), the
// median and 99th percentile of the frames' own times (median_ns, p99_ns: most frames have a
// step, so the median is one of those) and heap allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/backend/Runtime.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

using namespace swell;

namespace {
struct Spinner final : Behaviour<Spinner> {
    float phase = 0;
    void OnUpdate() override { phase += Time::DeltaTime(); }
};
struct Drifter final : Behaviour<Drifter> {
    float speed = 10;
    int hits = 0;
    void OnFixedUpdate() override {
        Vector3 p = transform().localPosition();
        p.x += speed * Time::DeltaTime();
        if (p.x > 1000) p.x -= 1000;   // wrap along the course
        transform().SetLocalPosition(p);
    }
    void OnTriggerEnter(Collider&) override { ++hits; }
};

struct EngineWorld {
    Runtime rt;
    EngineWorld() {
        Random::Seed(1);
        for (int i = 0; i < 500; ++i) {
            GameObject& go = rt.scene.CreateObject("spinner");
            go.AddComponent<Spinner>();
        }
        for (int i = 0; i < 500; ++i) {
            GameObject& go = rt.scene.CreateObject("mover");
            go.transform.SetLocalPosition({Random::Range(0.0f, 1000.0f), Random::Range(0.0f, 10.0f), float(Random::Range(0, 4)) * 10});
            auto& c = go.AddComponent<BoxCollider>();
            c.SetSize({1, 1, 1});
            c.SetTrigger(i % 2 == 0);
            go.AddComponent<Drifter>().speed = Random::Range(5.0f, 40.0f);
        }
        for (int i = 0; i < 120; ++i) rt.scene.Frame(1.0f / 60);   // warm-up: arrays reach their size
    }
};
}  // namespace

static void BM_EngineFrame(benchmark::State& state) {
    EngineWorld w;
    std::vector<double> frameNs;
    frameNs.reserve(1 << 20);
    long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w.rt.scene.Frame(1.0f / 60);
        const auto t1 = std::chrono::steady_clock::now();
        if (frameNs.size() < frameNs.capacity()) frameNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations() - before) / double(frames);
    std::sort(frameNs.begin(), frameNs.end());
    state.counters["median_ns"] = frameNs.empty() ? 0 : frameNs[frameNs.size() / 2];
    state.counters["p99_ns"] = frameNs.empty() ? 0 : frameNs[size_t(double(frameNs.size()) * 0.99)];
    state.counters["colliders"] = double(w.rt.physics.ColliderCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
