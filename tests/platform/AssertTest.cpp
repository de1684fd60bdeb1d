// SWELL_ASSERT: a broken assumption stops the program where asserts stop (debug builds, the
// test presets), and elsewhere is one error line after which the caller's fallback keeps play
// going. Each case below is a real assumption of the engine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace swell;

namespace {

// Asserts in log mode with a memory log, for one test.
class LoggedAsserts : public ::testing::Test {
protected:
    void SetUp() override {
        const char* mode = std::getenv("SWELL_ASSERTS");
        saved_ = mode ? mode : "";
        hadMode_ = mode != nullptr;
        setenv("SWELL_ASSERTS", "log", 1);
        Log::AddSink(&log);
    }
    void TearDown() override {
        Log::RemoveSink(&log);
        if (hadMode_) setenv("SWELL_ASSERTS", saved_.c_str(), 1);
        else unsetenv("SWELL_ASSERTS");
    }
    MemoryLogSink log;

private:
    std::string saved_;
    bool hadMode_ = false;
};

}  // namespace

TEST(Assert, ABrokenAssumptionStopsTheProgramNamingMessageFileAndLine) {
    EXPECT_DEATH(
        {
            setenv("SWELL_ASSERTS", "stop", 1);
            SWELL_ASSERT(1 + 1 == 3, "arithmetic is off");
        },
        "AssertTest.cpp:[0-9]+: assertion failed: arithmetic is off \\(1 \\+ 1 == 3\\)");
}

TEST_F(LoggedAsserts, AHeldAssumptionSaysNothing) {
    EXPECT_TRUE(SWELL_ASSERT(2 > 1, "never printed"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LoggedAsserts, ANodeMadeItsOwnAncestorKeepsItsParentWithOneErrorLine) {
    Runtime rt;
    GameObject& parent = rt.scene.CreateObject("Parent");
    GameObject& child = rt.scene.CreateObject("Child");
    child.transform.SetParent(&parent.transform);
    parent.transform.SetParent(&child.transform);
    EXPECT_EQ(parent.transform.parent(), nullptr);
    EXPECT_EQ(child.transform.parent(), &parent.transform);
    EXPECT_EQ(log.Count("assertion failed: SetParent"), 1);
}

TEST_F(LoggedAsserts, LoadingAnUnregisteredSceneKeepsTheSceneThatRuns) {
    Runtime rt;
    int builds = 0;
    rt.scene.RegisterScene(0, [&](Scene& s) { ++builds; s.CreateObject("Level"); });
    rt.scene.LoadScene(0);
    HeadlessLoop loop(rt);
    loop.Step();
    rt.scene.LoadScene(7);
    loop.Step();
    EXPECT_EQ(builds, 1);
    EXPECT_NE(rt.scene.FindObjectByName("Level"), nullptr);
    EXPECT_EQ(log.Count("assertion failed: LoadScene"), 1);
}

TEST_F(LoggedAsserts, AHeadlessLoopWithoutAFrameTimeSteps60PerSecond) {
    Runtime rt;
    HeadlessLoop loop(rt, 0.0f);
    EXPECT_FLOAT_EQ(loop.frameSeconds, 1.0f / 60.0f);
    EXPECT_EQ(log.Count("assertion failed: HeadlessLoop"), 1);
}
