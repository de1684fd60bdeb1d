// Two games in one process: each runtime keeps its own clocks, random generator, pointer,
// objects, routines and triggers, so two stepped side by side, frame about frame, each play
// the same run as when stepped alone.
#include <gtest/gtest.h>

#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"

using namespace swell;

namespace {
// A small game: gates dropped at random moments and places ahead of a runner that speeds up
// while the pointer is held; each gate met is taken away. Everything is written down with
// the clock and the game's own fog setting.
struct Runner : Behaviour<Runner> {
    std::vector<std::string>* log = nullptr;
    void OnUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3{(Input::IsHeld() ? 60.0f : 25.0f) * Time::DeltaTime(), 0, 0}); }
    void OnTriggerEnter(Collider& o) override {
        log->push_back("enter " + std::string(o.gameObject().name) + " at " + std::to_string(Time::Now()) + " fog " +
                       std::to_string(float(RenderSettings::fogStartDistance)));
        Destroy(o.gameObject());
    }
};
struct Spawner : Behaviour<Spawner> {
    std::vector<std::string>* log = nullptr;
    Ref<GameObject> gate;
    Ref<Transform> runner;
    int made = 0;
    void OnStart() override { StartRoutine(Drop()); }
    Routine Drop() {
        for (;;) {
            co_await WaitSeconds{Random::Range(0.1f, 0.4f)};
            GameObject& g = Instantiate(*gate);
            g.name = "gate" + std::to_string(++made);
            g.transform.SetLocalPosition({runner->position().x + Random::Range(5.0f, 30.0f), 0, 0});
            log->push_back("drop " + std::string(g.name) + " at " + std::to_string(Time::Now()));
        }
    }
};

struct Game {
    std::vector<std::string> log;
    Runtime rt;
    HeadlessLoop loop{rt};
    Game(uint64_t seed, float fogStart) {
        Random::Seed(seed);
        RenderSettings::fogStartDistance = fogStart;
        GameObject& runner = rt.scene.CreateObject("runner");
        runner.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        runner.AddComponent<Runner>().log = &log;
        GameObject& gate = rt.scene.CreateTemplate("gate");
        gate.AddComponent<BoxCollider>().SetSize({0.5f, 2, 2});
        auto& s = rt.scene.CreateObject("spawner").AddComponent<Spawner>();
        s.log = &log;
        s.gate = gate;
        s.runner = runner.transform;
    }
    void Frame(int i, float dt) {
        loop.frameSeconds = dt;
        loop.SetPointer(i % 50 < 20 + int(dt * 100));
        loop.Step();
    }
};
constexpr int kFrames = 600;
}  // namespace

TEST(EngineContext, TwoGamesSteppedSideBySidePlayAsEachAlone) {
    std::vector<std::string> aloneA, aloneB;
    {
        Game a(1, 100);
        for (int i = 0; i < kFrames; ++i) a.Frame(i, 1.0f / 60);
        aloneA = a.log;
    }
    {
        Game b(2, 200);
        for (int i = 0; i < kFrames; ++i) b.Frame(i, 1.0f / 30);
        aloneB = b.log;
    }
    ASSERT_GT(aloneA.size(), 20u);
    ASSERT_NE(aloneA, aloneB);
    Game a(1, 100);
    Game b(2, 200);
    for (int i = 0; i < kFrames; ++i) {
        a.Frame(i, 1.0f / 60);
        b.Frame(i, 1.0f / 30);
    }
    EXPECT_EQ(a.log, aloneA);
    EXPECT_EQ(b.log, aloneB);
}

TEST(EngineContext, ARuntimeStartsFromTheSeedAndSettingsItWasBuiltUnder) {
    Random::Seed(9);
    const int first = Random::Range(0, 1000000);
    Random::Seed(9);
    RenderSettings::fogEndDistance = 77;
    Runtime rt;
    EXPECT_EQ(Random::Range(0, 1000000), first);
    EXPECT_EQ(float(RenderSettings::fogEndDistance), 77);
    EXPECT_EQ(Time::FrameCount(), 0);
    RenderSettings::lightDirection = {0, -1, 0};
    RenderSettings::ambient = Color(1, 1, 1);
    RenderSettings::Reset();
    EXPECT_EQ(float(RenderSettings::fogEndDistance), 420);
    EXPECT_EQ(Vector3(RenderSettings::lightDirection), (Vector3{-0.35f, -0.85f, -0.4f}));
    EXPECT_EQ(Color(RenderSettings::ambient), Color(0.55f, 0.6f, 0.7f));
}

namespace {
// Read while the test program's statics are made, before main: the context is there already.
const EngineContext* const contextAtStart = &EngineContext::Current();
const float deltaAtStart = Time::DeltaTime();
}  // namespace

TEST(EngineContext, TheProcessDefaultIsCurrentBeforeMainAndServesReads) {
    EXPECT_EQ(contextAtStart, &EngineContext::ProcessDefault());
    EXPECT_EQ(deltaAtStart, 0);
    {
        Runtime rt;
        EXPECT_EQ(&EngineContext::Current(), &rt.context);
    }
    EXPECT_EQ(&EngineContext::Current(), &EngineContext::ProcessDefault()) << "a runtime's end puts the default back";
}
