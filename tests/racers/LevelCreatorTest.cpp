// The level creator: the safe start, obstacles in both lanes at a height their pool serves,
// coin arcs, columns linked per lane, and the content a level actually gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/LevelCreator.h"
#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Random.h"
#include "racers/Column.h"
#include "tests/racers/RaceFixture.h"

namespace swell::test {
namespace {

struct CreatorWorld {
    CreatorWorld() : loop(rt) {
        Random::Seed(7);
        GameObject& host = rt.scene.CreateObject("Content");
        rt.scene.BeginBuild();
        creator = host.AddComponent<LevelCreator>();
        rt.scene.EndBuild();
    }
    Pool& AddPool(const char* name, Vector2 band, bool bothWaves = false) {
        GameObject& tpl = rt.scene.CreateTemplate(name);
        GameObject& host = rt.scene.CreateObject(std::string(name) + "Pool");
        rt.scene.BeginBuild();
        auto& p = host.AddComponent<Pool>();
        p.Template = tpl;
        p.heightRange = band;
        p.isBothWaves = bothWaves;
        rt.scene.EndBuild();
        return p;
    }
    static std::vector<GameObject*> Copies(const Pool& p) {
        std::vector<GameObject*> out;
        for (Transform* t : p.Parent()->children())
            if (t->gameObject().activeSelf()) out.push_back(&t->gameObject());
        return out;
    }
    Runtime rt;
    HeadlessLoop loop;
    Ref<LevelCreator> creator;
};

TEST(LevelCreator, ObstaclesGoToBothLanesAtOneHeightAndNeverBeforeTheSafeZone) {
    CreatorWorld w;
    Pool& rocks = w.AddPool("Rock", {0, 36});
    w.creator->ObstacleTemplate = {rocks};
    w.creator->CreateObstacle(99.5f);
    EXPECT_TRUE(CreatorWorld::Copies(rocks).empty()) << "below the safe zone";
    for (float x : {100.0f, 250.0f, 400.0f}) w.creator->CreateObstacle(x);
    auto copies = CreatorWorld::Copies(rocks);
    ASSERT_EQ(copies.size(), 6u) << "one pool serving every height places on the first attempt";
    std::map<float, std::vector<Vector3>> byX;
    for (auto* c : copies) byX[c->transform.position().x].push_back(c->transform.position());
    for (auto& [x, at] : byX) {
        ASSERT_EQ(at.size(), 2u) << x;
        EXPECT_EQ(at[0].y, at[1].y) << "same height in both lanes at " << x;
        EXPECT_GE(at[0].y, 0);
        EXPECT_LE(at[0].y, 36);
        std::vector<float> zs{at[0].z, at[1].z};
        std::sort(zs.begin(), zs.end());
        EXPECT_EQ(zs, (std::vector<float>{-1, 6})) << x;
    }
}

TEST(LevelCreator, EachObstacleKindStaysInItsBand) {
    CreatorWorld w;
    Pool& low = w.AddPool("Low", {0, 10});
    Pool& wide = w.AddPool("Wide", {20, 30}, true);
    w.creator->ObstacleTemplate = {low, wide};
    for (int i = 0; i < 100; ++i) w.creator->CreateObstacle(100 + float(i) * 50);
    auto lows = CreatorWorld::Copies(low), wides = CreatorWorld::Copies(wide);
    EXPECT_GT(lows.size(), 0u);
    EXPECT_GT(wides.size(), 0u);
    EXPECT_EQ(lows.size() % 2, 0u) << "single-lane kinds come in pairs";
    for (auto* c : lows) EXPECT_LE(c->transform.position().y, 10);
    for (auto* c : wides) {
        EXPECT_GE(c->transform.position().y, 20);
        EXPECT_LE(c->transform.position().y, 30);
        EXPECT_EQ(c->transform.position().z, 10) << "a both-waves kind is placed once, at z 10";
    }

    // A band that no drawn height can meet: ten refused attempts, nothing placed.
    CreatorWorld none;
    Pool& high = none.AddPool("High", {40, 50});
    none.creator->ObstacleTemplate = {high};
    none.creator->CreateObstacle(200);
    EXPECT_TRUE(CreatorWorld::Copies(high).empty());
}

// A kind made for a quarter of the heights still gets nearly every slot it is asked for:
// height and pool are drawn again, up to ten times, until they fit.
TEST(LevelCreator, ANarrowBandStillGetsItsObstaclesThroughRetries) {
    CreatorWorld w;
    Pool& low = w.AddPool("Low", {0, 9});
    w.creator->ObstacleTemplate = {low};
    const int slots = 60;
    for (int i = 0; i < slots; ++i) w.creator->CreateObstacle(100 + float(i) * 50);
    std::map<float, int> placedAt;
    for (auto* c : CreatorWorld::Copies(low)) ++placedAt[c->transform.position().x];
    // One attempt would fill about a quarter of the slots; ten fill all but about 6 in 100.
    EXPECT_GE(placedAt.size(), size_t(slots * 8 / 10));
}

TEST(LevelCreator, CoinArcsGoToTheCallersLaneAndLane20) {
    CreatorWorld w;
    Pool& coins = w.AddPool("Arc", {0, 0});
    w.creator->CoinTemplate = coins;
    w.creator->CreateCoinRainbow(99, 32, 0);
    EXPECT_TRUE(CreatorWorld::Copies(coins).empty());
    w.creator->CreateCoinRainbow(150, 32, 0);
    auto copies = CreatorWorld::Copies(coins);
    ASSERT_EQ(copies.size(), 2u);
    std::vector<Vector3> at{copies[0]->transform.position(), copies[1]->transform.position()};
    std::sort(at.begin(), at.end(), [](Vector3 a, Vector3 b) { return a.z < b.z; });
    EXPECT_EQ(at[0], (Vector3{150, 32, 0}));
    EXPECT_EQ(at[1], (Vector3{150, 32, 20}));
}

TEST(LevelCreator, ColumnsLinkBehindTheLastColumnOfTheirLane) {
    CreatorWorld w;
    Pool& columns = w.AddPool("Column", {0, 0});
    columns.Template->AddComponent<Column>();
    columns.Template->transform.SetLocalPosition({0, -2, 0});
    w.creator->ColumnTemplate = columns;
    Column* a = CreateColumn(*w.creator, 5, 0);
    Column* b = CreateColumn(*w.creator, 6, 0);
    Column* c = CreateColumn(*w.creator, 5, 20);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->transform().position(), (Vector3{5, -2, 0}));
    EXPECT_EQ(a->NextColumn.Get(), b);
    EXPECT_EQ(b->PreColumn.Get(), a);
    EXPECT_FALSE(b->NextColumn);
    EXPECT_FALSE(c->PreColumn) << "lane 20 starts its own chain";
    EXPECT_EQ(c->transform().position(), (Vector3{5, -2, 20}));
}

// A whole level's content as the player's strip places it.
TEST(LevelContent, StartStaysClearAndContentAppearsUpTo500UnitsAhead) {
    RaceScene race;
    race.Begin();
    auto placed = [&] {
        std::vector<Vector3> at;
        for (const Pool* p : {race.obstaclePool.Get(), race.coinPool.Get()})
            for (Transform* t : p->Parent()->children())
                if (t->gameObject().activeSelf()) at.push_back(t->position());
        return at;
    };
    auto first = placed();
    ASSERT_GE(first.size(), 6u);
    float farthest = 0;
    for (Vector3 p : first) {
        EXPECT_GE(p.x, 100) << "the start is clear";
        EXPECT_LT(p.x, race.PlayerX() + 500);
        farthest = std::max(farthest, p.x);
    }
    EXPECT_GT(farthest, race.PlayerX() + 500 - 80 - 1) << "slots are at most 80 apart";
    // Coin arcs come in pairs at z 0 and 20, obstacles in pairs at z -1 and 6.
    std::map<float, std::vector<float>> zByX;
    for (Vector3 p : first) zByX[p.x].push_back(p.z);
    float lastSlot = -1e9f;
    for (auto& [x, zs] : zByX) {
        std::sort(zs.begin(), zs.end());
        EXPECT_TRUE(zs == (std::vector<float>{0, 20}) || zs == (std::vector<float>{-1, 6})) << x;
        EXPECT_GE(x - lastSlot, 40) << "slots are at least 40 apart";
        lastSlot = x;
    }

    int obstacleSlots = 0;
    for (auto& [x, zs] : zByX) obstacleSlots += zs.front() == -1;
    EXPECT_GT(obstacleSlots, 0) << "the course has obstacles, not only coin arcs";

    // Play on: content keeps coming ahead, and what the cleaner passed goes back to the pools.
    race.StartLevel();
    for (int i = 0; i < 20 * 60; ++i) {
        race.Hold(i % 120 < 50);
        race.Run(1);
    }
    ASSERT_GT(race.PlayerX(), 600);
    float ahead = 0;
    for (Vector3 p : placed()) ahead = std::max(ahead, p.x);
    EXPECT_GT(ahead, race.PlayerX() + 400);
    EXPECT_LT(ahead, race.PlayerX() + 500);
    EXPECT_GT(race.obstaclePool->CachedCount() + race.coinPool->CachedCount(), 0u);
    for (const Pool* p : {race.obstaclePool.Get(), race.coinPool.Get()})
        for (Transform* t : p->Parent()->children()) {
            if (!t->gameObject().activeSelf()) continue;
            EXPECT_GT(t->position().x, race.cleaner->transform.position().x - 5) << "nothing in play is left behind the cleaner";
        }
}

// The slots along a long stretch of course: 40 to 80 apart (a whole number each), one in three
// on average a coin arc, and the others alternating obstacle, empty, obstacle. Seen from the
// water: two obstacles without a coin arc between them always have an empty slot between.
TEST(LevelContent, SlotsAreSpacedAtRandomAndObstaclesAlternateWithEmptySlots) {
    RaceOptions o;
    o.withAi = false;
    o.finishX = 100000;
    RaceScene race(o);
    race.Begin();
    race.human->_characterSpeed = race.human->_characterWishSpeed = 400;   // before the start: rides at that speed
    std::map<float, bool> slotIsObstacle;   // x of each filled slot
    float coinLow = 1e9f, coinHigh = -1e9f;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        for (const Pool* p : {race.obstaclePool.Get(), race.coinPool.Get()})
            for (Transform* t : p->Parent()->children()) {
                if (!t->gameObject().activeSelf()) continue;
                slotIsObstacle[t->position().x] = p == race.obstaclePool.Get();
                if (p == race.coinPool.Get()) {
                    coinLow = std::min(coinLow, t->position().y);
                    coinHigh = std::max(coinHigh, t->position().y);
                }
            }
        race.Run(1);
    }
    // Coin arcs hang at the level's coin height plus up to 20.
    const float base = race.generation->CoinsHeihgt;
    EXPECT_GE(coinLow, base);
    EXPECT_LT(coinLow, base + 5);
    EXPECT_GT(coinHigh, base + 15);
    EXPECT_LE(coinHigh, base + 20);
    ASSERT_GT(race.PlayerX(), 3000);
    int obstacles = 0, coins = 0, offGrid = 0;
    float lastX = -1, lastObstacleX = -1;
    bool coinSinceObstacle = false;
    for (auto& [x, isObstacle] : slotIsObstacle) {
        EXPECT_EQ(x, std::floor(x));
        if (lastX >= 0) {
            const float gap = x - lastX;
            EXPECT_GE(gap, 40) << x;
            EXPECT_LE(gap, 160) << x << ": at most one empty slot between two filled ones";
            offGrid += std::fmod(gap, 40.0f) != 0;
        }
        if (isObstacle) {
            if (lastObstacleX >= 0 && !coinSinceObstacle) {
                EXPECT_GE(x - lastObstacleX, 80) << x << ": an empty slot between";
            }
            lastObstacleX = x;
            coinSinceObstacle = false;
            ++obstacles;
        } else {
            coinSinceObstacle = true;
            ++coins;
        }
        lastX = x;
    }
    EXPECT_GT(obstacles, 10);
    EXPECT_GT(coins, 10);
    EXPECT_GT(offGrid, 0) << "the spacing is drawn, not fixed";
}

}  // namespace
}  // namespace swell::test
