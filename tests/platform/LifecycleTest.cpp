/*
 * Builds a fresh Runtime in each test, steps its scene by hand with chosen frame times and checks
 * which lifecycle calls a component gets, in what order and with what delta. Several tests attach
 * a Recorder, which writes lines such as "a.update" into a Journal, while others use small local
 * behaviours that keep what they saw in fields or a list. Requests such as Destroy and LoadScene
 * are made first and take effect inside a later step, so the checks stand on both sides of a Frame
 * call.
 */
#include <gtest/gtest.h>

#include "platform/backend/Runtime.h"
#include "tests/platform/Recorder.h"

using namespace swell;
using namespace swell::test;

TEST(Lifecycle, OrderWithinTheFirstFrames) {
    Journal j;   // outlives the runtime, whose teardown still reports
    Runtime rt;
    AddRecorder(rt.scene.CreateObject("a"), j, "a");
    // Create and enable have already run when AddRecorder returns, at the end of its build scope;
    // start waits for the first frame.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.create", "a.enable"}));
    j.lines.clear();
    rt.scene.Frame(0.02f);   // exactly one physics step
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
}

TEST(Lifecycle, PhysicsStepsFollowTheScaledClock) {
    // What each call reads as its frame time: the fixed step inside a physics step, the
    // scaled and capped frame time around it.
    struct Clock : Behaviour<Clock> {
        // -1 marks a call that never came, which 0 could not do because a paused clock really
        // gives a delta of 0.
        float fixed = -1, update = -1, late = -1;
        void OnFixedUpdate() override { fixed = Time::DeltaTime(); }
        void OnUpdate() override { update = Time::DeltaTime(); }
        void OnLateUpdate() override { late = Time::DeltaTime(); }
    };
    struct Case { float dt; float scale; int fixedCalls; float delta; };
    // With a step of 0.02, a frame of 0.05 holds two steps and leaves 0.01, and 1/60 is too short
    // for one. At scale 0.5 a frame of 0.1 counts as 0.05, so again two. The frame of 1.0 is cut
    // to 1/3, which would hold 16 steps, so there the limit of 8 decides.
    for (auto c : std::to_array<Case>({{0.02f, 1, 1, 0.02f}, {0.05f, 1, 2, 0.05f}, {1.0f / 60, 1, 0, 1.0f / 60},
                                       {0.1f, 0, 0, 0}, {0.1f, 0.5f, 2, 0.05f}, {1.0f, 1, 8, 1.0f / 3}})) {   // capped, and at most 8 steps
        Journal j;
        Runtime rt;
        GameObject& a = rt.scene.CreateObject("a");
        AddRecorder(a, j, "a");
        Clock& clock = a.AddComponent<Clock>();
        Time::SetTimeScale(c.scale);
        rt.scene.Frame(c.dt);
        EXPECT_EQ(j.Count("a.fixed"), c.fixedCalls) << "dt " << c.dt << " scale " << c.scale;
        EXPECT_EQ(clock.fixed, c.fixedCalls > 0 ? Time::kFixedStep : -1) << "dt " << c.dt << " scale " << c.scale;
        EXPECT_FLOAT_EQ(clock.update, c.delta) << "dt " << c.dt << " scale " << c.scale;
        EXPECT_FLOAT_EQ(clock.late, c.delta) << "dt " << c.dt << " scale " << c.scale;
    }
}

TEST(Lifecycle, BuildScopeDelaysCreationUntilFieldsAreSet) {
    Runtime rt;
    struct Reader : Behaviour<Reader> {
        // -1 differs from both the default 0 and the 7 set later, so the checks can tell "not
        // created yet" from "created too early".
        int field = 0, seenAtCreate = -1;
        void OnCreate() override { seenAtCreate = field; }
    };
    rt.scene.BeginBuild();
    auto& r = rt.scene.CreateObject("a").AddComponent<Reader>();
    r.field = 7;
    EXPECT_EQ(r.seenAtCreate, -1);
    rt.scene.EndBuild();
    EXPECT_EQ(r.seenAtCreate, 7);
}

TEST(Lifecycle, InactiveObjectGetsNoCallsUntilShown) {
    Journal j;   // outlives the runtime, whose teardown still reports
    Runtime rt;
    GameObject& panel = rt.scene.CreateObject("panel");
    GameObject& caption = rt.scene.CreateObject("caption", &panel);
    // Only the parent is hidden and the caption itself stays active, so the recorder's silence has
    // to come from the state of its parent.
    panel.SetActive(false);
    AddRecorder(caption, j, "c");
    for (int i = 0; i < 3; ++i) rt.scene.Frame(1.0f / 60);
    EXPECT_TRUE(j.lines.empty());
    panel.SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.create", "c.enable"}));
    rt.scene.Frame(1.0f / 60);
    EXPECT_LT(j.IndexOf("c.start"), j.IndexOf("c.update"));
    panel.SetActive(false);
    EXPECT_EQ(j.lines.back(), "c.disable");
    // Showing the panel creates the component once; hiding it again only disables it.
    EXPECT_EQ(j.Count("c.create"), 1);
}

TEST(Lifecycle, DisabledComponentGetsNoPerFrameCalls) {
    Journal j;   // outlives the runtime, whose teardown still reports
    Runtime rt;
    auto& r = AddRecorder(rt.scene.CreateObject("a"), j, "a");
    rt.scene.Frame(1.0f / 60);
    r.SetEnabled(false);
    // Disabling writes its own "a.disable" line, so the journal is emptied after SetEnabled and
    // not before.
    j.lines.clear();
    // 0.05 is long enough for two physics steps, so a stray OnFixedUpdate would show up as well as
    // a stray OnUpdate.
    rt.scene.Frame(0.05f);
    EXPECT_TRUE(j.lines.empty());
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    Journal j;   // outlives the runtime, whose teardown still reports
    Runtime rt;
    struct Spawner : Behaviour<Spawner> {
        Journal* j = nullptr;
        // Without this flag each frame would add another recorder, and the counts and indexes of
        // "n" lines would mix several components.
        bool done = false;
        void OnUpdate() override {
            if (done) return;
            done = true;
            AddRecorder(gameObject().scene().CreateObject("late"), *j, "n");
        }
    };
    // The journal is set after AddComponent has returned, which is early enough because OnUpdate
    // first reads it in the frame below.
    rt.scene.CreateObject("s").AddComponent<Spawner>().j = &j;
    rt.scene.Frame(1.0f / 60);
    EXPECT_EQ(j.Count("n.update"), 0);
    rt.scene.Frame(1.0f / 60);
    EXPECT_LT(j.IndexOf("n.start"), j.IndexOf("n.update"));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Journal j;   // outlives the runtime, whose teardown still reports
    Runtime rt;
    GameObject& a = rt.scene.CreateObject("a");
    AddRecorder(a, j, "a");
    // A Ref turns false once its object is gone, so it can be asked after the frame, when the
    // plain reference `a` must no longer be used.
    Ref<GameObject> ref = &a;
    struct Killer : Behaviour<Killer> {
        Ref<GameObject> target;
        bool stillThere = false;
        void OnUpdate() override {
            if (!target) return;
            Destroy(*target);
            // Read straight after Destroy in the same update: the target must still resolve here,
            // and only the end of the frame removes it.
            stillThere = bool(target);
        }
    };
    auto& k = rt.scene.CreateObject("k").AddComponent<Killer>();
    k.target = ref;
    rt.scene.Frame(1.0f / 60);
    EXPECT_TRUE(k.stillThere);
    EXPECT_FALSE(ref);
    EXPECT_LT(j.IndexOf("a.disable"), j.IndexOf("a.destroy"));
    EXPECT_EQ(rt.scene.FindObjectByName("a"), nullptr);
}

TEST(Lifecycle, DestroyAfterDelay) {
    Runtime rt;
    GameObject& a = rt.scene.CreateObject("a");
    Ref<GameObject> ref = &a;
    rt.scene.Destroy(a, 0.5f);
    // 29 frames make about 0.483 s, short of the 0.5 s delay. The 30th lands almost exactly on
    // 0.5, where float rounding decides, so a 31st runs before the object is expected to be gone.
    for (int i = 0; i < 29; ++i) rt.scene.Frame(1.0f / 60);
    EXPECT_TRUE(ref);
    rt.scene.Frame(1.0f / 60);
    rt.scene.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, SceneReloadAfterTheFrameKeepsSurvivors) {
    Runtime rt;
    int builds = 0;
    bool sameFrameStillOld = false;
    // The builder runs inside Frame and not inside LoadScene, so `builds` goes up only after the
    // next step.
    rt.scene.RegisterScene(0, [&](Scene& s) {
        ++builds;
        s.CreateObject("level");
    });
    rt.scene.LoadScene(0);
    rt.scene.Frame(1.0f / 60);
    ASSERT_EQ(builds, 1);
    GameObject& keep = rt.scene.CreateObject("keep");
    rt.scene.DontDestroyOnLoad(keep);
    // The rebuilt level has an object of the same name, so only a Ref taken before the reload can
    // tell the old one from the new.
    Ref<GameObject> oldLevel = rt.scene.FindObjectByName("level");
    rt.scene.LoadScene(0);
    sameFrameStillOld = bool(oldLevel);
    EXPECT_TRUE(sameFrameStillOld);
    rt.scene.Frame(1.0f / 60);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldLevel);
    EXPECT_NE(rt.scene.FindObjectByName("level"), nullptr);
    EXPECT_NE(rt.scene.FindObjectByName("keep"), nullptr);
}

// Pools and effects come and go all level long: after many destructions (enough to pack the
// scene's slots) the survivors and newcomers still get their calls, once, in the order added.
TEST(Lifecycle, CallOrderHoldsAcrossManyDestructions) {
    struct Tick : Behaviour<Tick> {
        std::vector<int>* log = nullptr;
        int label = 0;
        // Updates log the label and physics steps its negative, so one list shows both kinds of
        // call and their order.
        void OnUpdate() override { log->push_back(label); }
        void OnFixedUpdate() override { log->push_back(-label); }
    };
    std::vector<int> log;
    Runtime rt;
    std::vector<GameObject*> objs;
    auto add = [&](int label) {
        GameObject& go = rt.scene.CreateObject("t");
        auto& t = go.AddComponent<Tick>();
        t.log = &log;
        t.label = label;
        objs.push_back(&go);
    };
    for (int i = 1; i <= 600; ++i) add(i);
    rt.scene.Frame(0.02f);
    // Index i holds label i + 1, so 60 objects stay and 540 are destroyed, their slots being given
    // up during the next frame.
    for (int i = 0; i < 600; ++i)
        if (i % 10 != 0) Destroy(*objs[size_t(i)]);   // keeps 1, 11, 21, ...
    rt.scene.Frame(0.02f);
    for (int i = 601; i <= 605; ++i) add(i);
    log.clear();
    // 0.02 is one physics step, so each live object logs exactly twice, once negative and once
    // positive.
    rt.scene.Frame(0.02f);
    std::vector<int> fixed, updates;
    for (int i = 1; i <= 600; i += 10) fixed.push_back(-i);
    for (int i = 601; i <= 605; ++i) fixed.push_back(-i);
    for (int v : fixed) updates.push_back(-v);
    // The whole list must read -1, -11 up to -591, then -601 to -605, and after that the same
    // labels positive: all fixed calls come before the first update.
    std::vector<int> expected = fixed;
    expected.insert(expected.end(), updates.begin(), updates.end());
    EXPECT_EQ(log, expected);
}
