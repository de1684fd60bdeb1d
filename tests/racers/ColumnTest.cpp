// Wave columns: the raise along the chain, the glide toward the goal, the hump a renderer
// reads, and where the player's strip places content.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Time.h"
#include "racers/ColumnStrip.h"
#include "tests/racers/RaceFixture.h"

namespace swell::test {
namespace {

// A strip on its own, raised by the test between frames.
struct StripWorld {
    explicit StripWorld(int columns, float frame = 1.0f / 60.0f) : loop(rt, frame) {
        rt.scene.BeginBuild();
        ColumnStripDef def;
        def.columnCount = columns;
        def.columnSpacing = 1.0f;
        strip = CreateColumnStrip(rt.scene, nullptr, def);
        rt.scene.EndBuild();
        loop.Step();   // first frame: rest heights recorded
    }
    Column& At(int offsetFromCentre) const {
        return *strip.surface->columns[size_t(int(strip.surface->columns.size()) / 2 + offsetFromCentre)];
    }
    float Y(int offsetFromCentre) const { return At(offsetFromCentre).transform().position().y; }
    Runtime rt;
    HeadlessLoop loop;
    ColumnStrip strip;
};

TEST(Columns, RaiseSpreadsAlongTheChainShrinkingPerLink) {
    StripWorld w(21);
    w.strip.controller->UpColumn(10);
    struct Case { int k; float expected; };
    for (auto c : {Case{0, 10}, Case{1, 9.3f}, Case{-1, 9.3f}, Case{2, 8.649f}, Case{-2, 8.649f},
                   Case{10, 10 * std::pow(0.93f, 10.0f)}, Case{-10, 10 * std::pow(0.93f, 10.0f)}})
        EXPECT_NEAR(w.At(c.k).Height(), c.expected, 1e-3) << "k = " << c.k;

    // A second raise before the columns' step changes nothing.
    w.strip.controller->UpColumn(20);
    EXPECT_NEAR(w.At(0).Height(), 10, 1e-6);
    EXPECT_NEAR(w.At(3).Height(), 10 * std::pow(0.93f, 3.0f), 1e-4);
}

// A neighbour whose back link points elsewhere: the walk follows that link too, so the
// column it leads to gets the raise of its nearer path.
TEST(Columns, ARaiseFollowsABackLinkThatPointsElsewhere) {
    StripWorld w(21);
    w.At(1).PreColumn = &w.At(-3);
    w.strip.controller->UpColumn(10);
    EXPECT_NEAR(w.At(1).Height(), 9.3f, 1e-4);
    // From At(-3) the walk goes on both ways before the raised column's own back side is
    // reached: At(-2) and At(-1) come after At(-3), At(-4) before it.
    struct Case { int k; int links; };
    for (auto c : {Case{-3, 2}, Case{-4, 3}, Case{-2, 3}, Case{-1, 4}})
        EXPECT_NEAR(w.At(c.k).Height(), 10 * std::pow(0.93f, float(c.links)), 1e-3) << "k = " << c.k;
}

TEST(Columns, GlideTowardTheGoalAndBackToRest) {
    {   // With a frame of 0.5 s or more a column reaches its goal in one step.
        StripWorld w(5, 0.5f);
        Time::SetMaximumDeltaTime(0.5f);   // the default cap is 1/3 s
        w.strip.controller->UpColumn(4);
        w.loop.Step();
        EXPECT_FLOAT_EQ(w.Y(0), 4);
        EXPECT_FLOAT_EQ(w.Y(1), 4 * 0.93f);
        w.loop.Step();   // not raised before this step: heads back to rest from the next one
        w.loop.Step();
        EXPECT_FLOAT_EQ(w.Y(0), 0);
    }
    {   // At 1/60 s the step's dead band stops a column within 0.3 of its goal.
        StripWorld w(5);
        for (int i = 0; i < 600; ++i) {
            w.strip.controller->UpColumn(1);
            w.loop.Step();
        }
        EXPECT_GT(w.Y(0), 0.7f - 1e-4f);
        EXPECT_LT(w.Y(0), 0.71f);
        // A goal within 0.3 of the rest height never moves the node.
        StripWorld low(3);
        for (int i = 0; i < 60; ++i) {
            low.strip.controller->UpColumn(0.29f);
            low.loop.Step();
        }
        EXPECT_EQ(low.Y(0), 0);
    }
}

// Under a node that turns or scales, the goal is still a world height above the rest height.
TEST(Columns, UnderATurnedOrScaledNodeTheColumnGlidesInWorldHeight) {
    struct Case { const char* name; Quaternion rotation; Vector3 scale; };
    for (auto c : {Case{"turned", Quaternion::Euler(60, 0, 0), Vector3::One()},
                   Case{"scaled", Quaternion::Identity(), Vector3{1, 2, 1}}}) {
        Runtime rt;
        HeadlessLoop loop(rt, 0.5f);
        rt.scene.BeginBuild();
        GameObject& holder = rt.scene.CreateObject("Holder");
        holder.transform.SetLocalPosition({0, 3, 0});
        holder.transform.SetLocalRotation(c.rotation);
        holder.transform.SetLocalScale(c.scale);
        ColumnStripDef def;
        def.columnCount = 3;
        ColumnStrip strip = CreateColumnStrip(rt.scene, &holder, def);
        rt.scene.EndBuild();
        Time::SetMaximumDeltaTime(0.5f);
        loop.Step();   // rest heights: 3
        strip.controller->UpColumn(4);
        loop.Step();   // a 0.5 s frame reaches the goal in one step
        EXPECT_NEAR(strip.surface->columns[1]->transform().position().y, 7, 1e-4) << c.name;
    }
}

// What the renderer draws: one smooth hump under the racer, highest at the central column,
// falling off evenly on both sides, and flat again once the wave is down.
TEST(Columns, TheSurfaceShowsOneSmoothHumpUnderTheRacer) {
    StripWorld w(41);
    for (int i = 0; i < 120; ++i) {
        w.strip.controller->UpColumn(20);
        w.loop.Step();
    }
    auto h = w.strip.surface->Heights();
    ASSERT_EQ(h.size(), 41u);
    const size_t mid = 20;
    EXPECT_NEAR(h[mid], 20, 0.35f);
    for (size_t k = 1; k <= mid; ++k) {
        EXPECT_NEAR(h[mid - k], h[mid + k], 1e-4) << "symmetric at " << k;
        EXPECT_LT(h[mid + k], h[mid + k - 1]) << "falls off at " << k;
        // Neighbours differ by about 7 %: no steps in the hump.
        EXPECT_LT(h[mid + k - 1] - h[mid + k], 0.1f * h[mid + k - 1] + 0.35f) << k;
    }
    EXPECT_FLOAT_EQ(w.strip.surface->columnSpacing, 1.0f);
    EXPECT_FLOAT_EQ(w.strip.surface->firstColumnX, -20.0f);

    for (int i = 0; i < 300; ++i) w.loop.Step();   // not raised any more
    for (float v : w.strip.surface->Raises()) EXPECT_LT(std::fabs(v), 0.31f);
}

size_t PlacedCopies(const RaceScene& race) {
    return race.obstaclePool->Parent()->childCount() + race.coinPool->Parent()->childCount();
}

// The player's strip fills content slots ahead of its racer; other lanes never do, and
// nothing is placed once the racer is within 500 units of the finish (strictly).
TEST(ColumnContent, OnlyLaneZeroPlacesContentAndNotInTheLast500Units) {
    struct Case { float finishX; int lane; bool expectContent; };
    for (auto c : {Case{3000, 0, true}, Case{3000, 1, false}, Case{500, 0, false}, Case{501, 0, true}}) {
        RaceOptions o;
        o.finishX = c.finishX;
        o.withAi = false;
        o.humanLane = c.lane;
        RaceScene race(o);
        race.Begin();
        race.Run(10);
        EXPECT_EQ(PlacedCopies(race) > 0, c.expectContent) << "finish " << c.finishX << " lane " << c.lane;
    }
}

}  // namespace
}  // namespace swell::test
