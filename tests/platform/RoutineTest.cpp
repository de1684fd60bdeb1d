/*
 * Checks coroutines and timed calls owned by a component: when each step resumes, which clock the
 * waits follow, and what ends them. StartRoutine runs the body up to its first co_await, and after
 * that only Frame moves it on. Each test reads progress from a log or a counter after frames of
 * chosen length.
 */
#include <gtest/gtest.h>

#include "platform/backend/Runtime.h"
#include "platform/core/Time.h"

using namespace swell;

namespace {
struct Runner : Behaviour<Runner> {
    std::vector<std::string> log;
    // The length of the log tells how far the routine got: 1 after the start, 2 after the frame
    // wait, 3 after the seconds wait.
    Routine Steps(float seconds) {
        log.push_back("first");
        co_await WaitFrame{};
        log.push_back("after-frame");
        co_await WaitSeconds{seconds};
        log.push_back("after-wait");
    }
};
}  // namespace

TEST(Routine, FirstStepRunsAtOnceThenWaitsAFrameThenScaledSeconds) {
    Runtime rt;
    auto& r = rt.scene.CreateObject("r").AddComponent<Runner>();
    r.StartRoutine(r.Steps(0.1f));
    EXPECT_EQ(r.log, (std::vector<std::string>{"first"}));
    rt.scene.Frame(0.02f);
    EXPECT_EQ(r.log.back(), "after-frame");
    rt.scene.Frame(0.05f);
    EXPECT_EQ(r.log.size(), 2u);   // 0.05 of 0.1
    Time::SetTimeScale(0);
    rt.scene.Frame(1.0f);          // paused: the scaled clock stands still
    EXPECT_EQ(r.log.size(), 2u);
    Time::SetTimeScale(1);
    // 0.05 and 0.06 make 0.11, past the delay of 0.1; the paused frame between them added nothing.
    rt.scene.Frame(0.06f);
    EXPECT_EQ(r.log.back(), "after-wait");
}

TEST(Routine, WaitBoundaryAroundTheDelay) {
    struct Case { float elapsed; bool done; };
    // The middle case is the boundary: a wait whose time is met exactly counts as over.
    for (auto c : std::to_array<Case>({{0.05f, false}, {0.1f, true}, {0.2f, true}})) {
        Runtime rt;
        auto& r = rt.scene.CreateObject("r").AddComponent<Runner>();
        rt.scene.Frame(0.01f);
        r.StartRoutine(r.Steps(0.1f));
        rt.scene.Frame(0.0f);   // ends the one-frame wait; the seconds wait starts here
        rt.scene.Frame(c.elapsed);
        EXPECT_EQ(r.log.back() == "after-wait", c.done) << c.elapsed;
    }
}

TEST(Routine, StopByHandleStopAllAndEndWithObject) {
    enum class How { Handle, All, Destroy, Deactivate, None };
    for (How how : {How::Handle, How::All, How::Destroy, How::Deactivate, How::None}) {
        Runtime rt;
        GameObject& go = rt.scene.CreateObject("r");
        auto& r = go.AddComponent<Runner>();
        RoutineHandle h = r.StartRoutine(r.Steps(0.1f));
        switch (how) {
            case How::Handle: r.StopRoutine(h); break;
            case How::All: r.StopAllRoutines(); break;
            case How::Destroy: rt.scene.Destroy(go); break;
            case How::Deactivate: go.SetActive(false); break;
            case How::None: break;
        }
        // 20 frames of 0.02 are 0.4 s, ample for the 0.1 s wait, so an unstopped routine reaches 3
        // lines and a stopped one keeps the single line from its start.
        for (int i = 0; i < 20; ++i) rt.scene.Frame(0.02f);
        size_t expected = how == How::None ? 3u : 1u;
        // A destroyed object takes its component along, so `r` may not be read in that case and
        // only the scene's count is checked.
        if (how != How::Destroy) {
            EXPECT_EQ(r.log.size(), expected) << int(how);
            r.StopRoutine(h);   // stopping an ended routine is a no-op
        }
        EXPECT_EQ(rt.scene.RunningRoutineCount(), 0u) << int(how);
    }
}

TEST(Routine, RepeatingCallKeepsTheRemainder) {
    Runtime rt;
    auto& r = rt.scene.CreateObject("r").AddComponent<Runner>();
    int fired = 0;
    // 0.1 s is six frames of 1/60, so ten calls fit in one second. Float sums can miss 0.1 by a
    // hair; if the overshoot were dropped, a call could take seven frames and only eight would
    // fit.
    r.CallRepeating([&] { ++fired; }, 0.1f, 0.1f);
    for (int i = 0; i < 60; ++i) rt.scene.Frame(1.0f / 60);   // one second at 60 fps
    EXPECT_EQ(fired, 10);
    int once = 0;
    r.CallLater([&] { ++once; }, 0.25f);
    rt.scene.Frame(0.2f);
    EXPECT_EQ(once, 0);
    rt.scene.Frame(0.1f);
    EXPECT_EQ(once, 1);
    rt.scene.Destroy(r.gameObject());
    rt.scene.Frame(0.5f);
    // Destruction waits for the end of its frame, so a call may still fire during it; the count is
    // therefore taken afterwards.
    int afterDestroy = fired;
    rt.scene.Frame(0.5f);
    EXPECT_EQ(fired, afterDestroy);
}
