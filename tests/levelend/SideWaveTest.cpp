// Side waves: pieces grow beside a racer while its wave runs down and sink afterwards.
#include "racers/SideWaveController.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

// A controller on a node at (10, 0, 0) with its own ring, driven by direct calls.
struct Ring {
    Runtime rt;
    HeadlessLoop loop{rt};
    Ref<SideWaveController> waves;
    std::vector<Ref<Transform>> pieces;
    explicit Ring(int count) {
        GameObject& node = rt.scene.CreateObject("SideWaves");
        node.transform.SetLocalPosition({10, 0, 0});
        SideWaveController::Def def;
        def.waveScaleMod = 10;
        def.yScaleConst = 3;
        def.posOffset = {-2, -1, -6};
        def.xScaleStrechFactor = 2;
        for (int i = 0; i < count; ++i) {
            GameObject& p = rt.scene.CreateObject("Piece" + std::to_string(i));
            def.waveList.push_back(&p.transform);
            pieces.emplace_back(p.transform);
        }
        rt.scene.BeginBuild();
        node.AddComponent<SideWaveController>().Setup(def);
        rt.scene.EndBuild();
        waves = *node.GetComponent<SideWaveController>();
        loop.Step();
    }
    // One frame of a descending racer: its run-down event, then the frame itself.
    void RunDown(int frames) {
        for (int i = 0; i < frames; ++i) {
            waves->OnWaveRunDown();
            loop.Step();
        }
    }
    void Climb(int frames) {
        for (int i = 0; i < frames; ++i) {
            waves->OnWaveRunUp();
            loop.Step();
        }
    }
    Transform& Piece(int i) { return *pieces[size_t(i)]; }
};

TEST(SideWaves, ARunDownTakesTheNextPieceAndGrowsItBesideTheNode) {
    Ring r(3);
    r.waves->OnWaveRunDown();
    EXPECT_EQ(r.waves->CurrentWave(), &r.Piece(0));
    EXPECT_FALSE(r.waves->IsSinking(&r.Piece(0))) << "no piece before: nothing released";
    EXPECT_LT(Vector3::Distance(r.Piece(0).position(), {8, -1, -6}), 1e-5f);
    r.loop.Step();
    r.RunDown(59);   // one second in all, one piece
    EXPECT_EQ(r.waves->CurrentWave(), &r.Piece(0));
    // Fresh: 2 * 0.1 per second per axis (the per-frame shrink waits for a squared length of 1).
    EXPECT_NEAR(r.waves->GrownScale().x, 0.2f, 1e-4f);
    EXPECT_NEAR(r.Piece(0).localScale().x, (1 + 10 * 0.2f) * 2, 1e-3f);
    EXPECT_EQ(r.Piece(0).localScale().y, 3);
    EXPECT_NEAR(r.Piece(0).localScale().z, 1 + 10 * 0.2f, 1e-3f);
    // Long run-downs grow at 0.1 per second once the shrink applies.
    r.RunDown(60 * 5);
    EXPECT_GT(r.waves->GrownScale().SqrLength(), 1.0f);
    const float before = r.waves->GrownScale().x;
    r.RunDown(60);
    EXPECT_NEAR(r.waves->GrownScale().x - before, 0.1f, 2e-3f);
}

TEST(SideWaves, AfterTheRunDownThePieceSinksAndARingReleasesItToSinkOnItsOwn) {
    Ring r(2);
    r.RunDown(60);
    r.Climb(30);   // climbing: the current piece sinks 1 unit per second, without a floor
    EXPECT_NEAR(r.Piece(0).position().y, -1 - 31.0f / 60, 1e-3f);
    const Vector3 grown = r.waves->GrownScale();
    // The next run-down takes piece 1; piece 0 goes on sinking by itself.
    r.RunDown(30);
    EXPECT_EQ(r.waves->CurrentWave(), &r.Piece(1));
    EXPECT_TRUE(r.waves->IsSinking(&r.Piece(0)));
    EXPECT_NEAR(r.Piece(0).position().y, -1 - 62.0f / 60, 1e-3f) << "a step at once, then one a frame";
    EXPECT_NEAR(r.Piece(0).localScale().x, (1 + 10 * grown.x) * 2, 1e-3f) << "below a squared length of 1: not shrunk";
    r.Climb(1);
    r.loop.Run(120);
    EXPECT_LT(r.Piece(0).position().y, -3.9f) << "still sinking two seconds on";
    // The ring comes back to piece 0: it stops sinking and grows beside the node from 0.
    r.RunDown(1);
    EXPECT_EQ(r.waves->CurrentWave(), &r.Piece(0));
    EXPECT_FALSE(r.waves->IsSinking(&r.Piece(0)));
    EXPECT_TRUE(r.waves->IsSinking(&r.Piece(1)));
    EXPECT_NEAR(r.Piece(0).position().y, -1 - 1.0f / 60, 1e-5f) << "placed beside the node, then the frame's sink step";
    EXPECT_NEAR(r.waves->GrownScale().x, 2 * 0.1f / 60, 1e-5f);
}

TEST(SideWaves, ARingOfOnePieceReusesItFromNothingAndAnEmptyRingMovesNothing) {
    Ring one(1);
    one.RunDown(90);
    one.Climb(10);
    one.RunDown(1);
    EXPECT_EQ(one.waves->CurrentWave(), &one.Piece(0));
    EXPECT_FALSE(one.waves->IsSinking(&one.Piece(0)));
    EXPECT_NEAR(one.waves->GrownScale().x, 2 * 0.1f / 60, 1e-5f);

    Ring none(0);
    none.RunDown(10);
    none.Climb(10);
    EXPECT_EQ(none.waves->CurrentWave(), nullptr);
}

// In the level: the player's pieces rise beside the surfer while the wave runs down after a
// climb, and go under once the surfer climbs again.
using SideWavesInTheLevel = GameTest;

TEST_F(SideWavesInTheLevel, ThePlayersPiecesGrowDuringARunDownAndSinkAfterwards) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    auto& waves = *FindObjectByName("Player1SideWaves")->GetComponent<SideWaveController>();
    s.loop.SetPointer(true);
    RunFor(1.2f);   // climb
    EXPECT_EQ(waves.CurrentWave(), nullptr) << "no run-down yet";
    s.loop.SetPointer(false);
    RunFor(0.1f);
    Transform* piece = waves.CurrentWave();
    ASSERT_NE(piece, nullptr);
    float lastScale = piece->localScale().x;
    const float topY = piece->position().y;
    int grew = 0;
    for (int i = 0; i < 30 && waves.IsWaveDown(); ++i) {
        Step();
        grew += piece->localScale().x > lastScale;
        lastScale = piece->localScale().x;
    }
    EXPECT_GE(grew, 20) << "grows frame after frame while the wave runs down";
    EXPECT_LT(std::abs(piece->position().x - Object("Player1").transform.position().x), 12) << "beside the surfer";
    s.loop.SetPointer(true);   // climbing again: the piece goes under
    RunFor(1.0f);
    EXPECT_LT(piece->position().y, topY - 0.8f);
}

}  // namespace
}  // namespace swell::test
