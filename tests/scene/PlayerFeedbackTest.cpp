// What the player feels in the real level scene: a hit jolts the camera and flashes the
// surfer's outfit (only its own; the colours come back), a close pass over an obstacle cues
// "CLOSE!" while a wide one does not, the board's trail grows with speed on a run-down, and a
// collected coin flies into the race's counter.
#include "content/LevelCreator.h"
#include "content/Pool.h"
#include "feedback/CoinFlight.h"
#include "feedback/HitFeedback.h"
#include "feedback/NearMissCue.h"
#include "feedback/SpeedTrail.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "racers/CameraController.h"
#include "racers/Character.h"
#include "racers/WaveRider.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

using PlayerFeedback = GameTest;

// Looks the player up by name on each call, so the result belongs to whichever session is passed
// in. The scene must already hold an object of that name, since the result is dereferenced.
GameObject& PlayerObject(GameSession& s) { return *s.runtime.scene.FindObjectByName("Player1"); }

// Reads the box from the object that carries the WaveRider, not from the player's root. The bounds
// are in world space and the rider keeps moving, so call this again after each step instead of
// keeping the result.
Bounds RiderBounds(GameSession& s) {
    return PlayerObject(s).GetComponentInChildren<WaveRider>()->GetComponent<BoxCollider>()->WorldBounds();
}

// An obstacle from the level's own pools, set in the player's lane `ahead` units in front of
// the rider with its top `gapBelowFeet` under the rider's feet.
GameObject* PlaceObstacle(GameSession& s, float ahead, float gapBelowFeet) {
    // Tries the pools in order and uses the first that yields an object; null entries and pools
    // flagged isBothWaves are passed over.
    LevelCreator* creator = s.runtime.scene.FindComponentInScene<LevelCreator>();
    for (const Ref<Pool>& pool : creator->ObstacleTemplate) {
        GameObject* o = nullptr;
        if (!pool || pool->isBothWaves) continue;
        // Asks for three heights in turn and stops at the first that fills `o`; if it is still
        // null after 30, the next pool is tried.
        for (float h : {5.0f, 15.0f, 30.0f})
            if (!o) pool->GetObject(h, o);
        if (!o) continue;
        s.loop.Step();   // its box knows its place from the next step
        // Both boxes are read after the step, because that step moves the rider too.
        const Bounds me = RiderBounds(s);
        auto* box = o->GetComponent<BoxCollider>();
        Bounds b = box->WorldBounds();
        Vector3 p = o->transform.position();
        // Shifts by the distance between box faces, so the obstacle's pivot does not matter. With
        // the rider's front at 10, `ahead` 6 and the box's near face at 3, the shift is 13 and the
        // face lands at 16.
        p.x += me.max.x + ahead - b.min.x;
        // With feet at 8, a gap of 0.6 and the box's top at 5, the shift is 2.4 and the top lands
        // at 7.4. A negative gap puts the top above the feet: -1 gives 9.
        p.y += me.min.y - gapBelowFeet - b.max.y;
        p.z += (me.min.z + me.max.z) * 0.5f - (b.min.z + b.max.z) * 0.5f;
        o->transform.SetPosition(p);
        return o;
    }
    // Null means no pool could supply an obstacle; the tests assert on it before going on.
    return nullptr;
}

TEST_F(PlayerFeedback, AHitJoltsTheCameraAndFlashesOnlyThePlayersOutfit) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    s.loop.RunFor(1);
    auto* hit = PlayerObject(s).GetComponent<HitFeedback>();
    auto* follow = s.runtime.scene.FindComponentInScene<CameraController>();
    ASSERT_TRUE(hit && follow);
    auto* shirt = PlayerObject(s).GetComponentInChildren<Renderer>();
    std::vector<Renderer*> rivalParts;
    s.runtime.scene.FindObjectByName("Rival")->GetComponentsInChildren(rivalParts);
    ASSERT_FALSE(rivalParts.empty());
    std::vector<Color> rivalBefore;
    // Colours are copied by value, so a later change to the material cannot alter what it is
    // compared with. Each renderer needs at least one material here.
    for (Renderer* r : rivalParts) rivalBefore.push_back(r->GetSharedMaterials().front()->color());

    std::vector<Color> before;
    std::vector<Renderer*> mine;
    PlayerObject(s).GetComponentsInChildren(mine);
    // Taken before the hit and used twice: to spot the flash and to prove that it ends in the same
    // colours.
    for (Renderer* r : mine) before.push_back(r->GetSharedMaterials().front()->color());

    GameObject* obstacle = PlaceObstacle(s, 0, -1);
    ASSERT_TRUE(obstacle);
    // The hit is delivered by a direct call, so the test knows which step must show its effects.
    PlayerObject(s).GetComponent<Character>()->OnObstacle(*obstacle);
    s.loop.Step();
    EXPECT_EQ(hit->hits(), 1);
    EXPECT_TRUE(follow->shaking());
    EXPECT_TRUE(hit->flashing());
    int flashed = 0;
    // Counts changed parts and asks for at least one, so parts of the player that keep their
    // colour during the flash are allowed.
    for (size_t i = 0; i < mine.size(); ++i) flashed += !(mine[i]->GetSharedMaterials().front()->color() == before[i]);
    EXPECT_GT(flashed, 0) << "the outfit flashes";
    for (size_t i = 0; i < rivalParts.size(); ++i)
        EXPECT_EQ(rivalParts[i]->GetSharedMaterials().front()->color(), rivalBefore[i]) << "the rival does not flash";
    (void)shirt;

    s.loop.RunFor(0.5f);
    EXPECT_FALSE(follow->shaking());
    EXPECT_FALSE(hit->flashing());
    for (size_t i = 0; i < mine.size(); ++i)
        EXPECT_EQ(mine[i]->GetSharedMaterials().front()->color(), before[i]) << "colours come back";
}

TEST_F(PlayerFeedback, AClosePassCuesCloseAndAWideOneDoesNot) {
    struct Case { float gap; int cues; };
    for (const Case c : {Case{0.6f, 1}, Case{4.0f, 0}}) {
        SCOPED_TRACE(c.gap);
        GameSession& s = Begin();
        ASSERT_TRUE(s.TapObject("StartButton"));
        s.loop.SetPointer(true);   // climb to the top of the wave and stay there
        s.loop.RunFor(3);
        auto* cue = PlayerObject(s).GetComponent<NearMissCue>();
        // The level's own obstacles may have raised the count during the three-second climb, so
        // only the increase from here is judged.
        const int before = cue->nearMisses();
        ASSERT_TRUE(PlaceObstacle(s, 6, c.gap));
        // The wide case is expected to run to the 1.5 s limit and return false. The result only
        // decides whether to look for the cue object while it is fresh; the count below gives the
        // verdict.
        const bool cued = s.loop.RunUntil([&] { return cue->nearMisses() > before; }, 1.5f);
        if (cued) {
            EXPECT_TRUE(s.runtime.scene.FindObjectByName("NearMissCue")) << "the cue shows";
        }
        // Running on after the pass catches a second cue for the same obstacle, since the increase
        // must be exactly 1.
        s.loop.RunFor(1.5f);
        EXPECT_EQ(cue->nearMisses() - before, c.cues);
        // The session is destroyed before the statics are reset, so the next case begins with
        // neither the old scene nor its counters.
        session.reset();
        ResetGameStatics(7);
    }
}

TEST_F(PlayerFeedback, TheTrailGrowsWithSpeedOnARunDownAndStopsOnTheClimb) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    auto* trail = PlayerObject(s).GetComponent<SpeedTrail>();
    s.loop.SetPointer(true);
    s.loop.RunFor(2);
    EXPECT_EQ(trail->strength(), 0) << "no trail while climbing";
    s.loop.SetPointer(false);
    // Starting values are the opposite extremes: a trail that never lights leaves 1 and 0, which
    // fails both checks below. Strengths of 0, 0.2 and 0.7 would give weak 0.2 and strong 0.7.
    float weak = 1, strong = 0;
    for (int i = 0; i < 90; ++i) {
        s.loop.Step();
        // Zeros are skipped; counting them would make weak 0, and a trail that jumps straight to
        // full strength would pass.
        if (trail->strength() > 0) weak = std::min(weak, trail->strength());
        strong = std::max(strong, trail->strength());
    }
    EXPECT_GT(strong, 0.5f) << "an unupgraded surfer's full run-down makes a strong trail";
    EXPECT_LT(weak, strong) << "it grows as the speed does";
}

TEST_F(PlayerFeedback, ACollectedCoinFliesIntoTheCounter) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    auto* flight = s.runtime.scene.FindComponentInScene<CoinFlight>();
    ASSERT_TRUE(flight);
    ASSERT_TRUE(s.loop.RunUntil([&] {
        // Holds and releases in turn for half a second each: at 0.3 s the product truncates to 0
        // and the pointer is down, at 0.7 s to 1 and it is up. The surfer thus sweeps through
        // different heights until a coin is met.
        s.loop.SetPointer(int(Time::Now() * 2) % 2 == 0);
        return CoinController::Coins > 0;
    }, 30)) << "the ride collects a coin";
    s.loop.Step();
    EXPECT_GE(flight->flying(), 1);
    s.loop.RunFor(0.6f);
    EXPECT_EQ(flight->flying(), 0) << "every coin reaches the counter within its flight";
}

TEST(WorldToScreen, APointStraightAheadIsTheScreenCentreAndOneBehindIsNotOnScreen) {
    Scene scene;
    GameObject& o = scene.CreateObject("Camera");
    auto& cam = o.AddComponent<Camera>();
    cam.fieldOfViewDegrees = 90;
    float x = 0, y = 0;
    // The camera keeps its default transform, at the origin looking along +z, so this point must
    // land on half of 720 and half of 1280.
    ASSERT_TRUE(WorldToScreen(cam, {0, 0, 10}, 720, 1280, x, y));
    EXPECT_NEAR(x, 360, 0.01f);
    EXPECT_NEAR(y, 640, 0.01f);
    // Height 10 at depth 10 is 45 degrees, half of the 90-degree field, so the point sits on the
    // top edge. Its y of 0 shows that screen y grows downwards.
    ASSERT_TRUE(WorldToScreen(cam, {0, 10, 10}, 720, 1280, x, y));
    EXPECT_NEAR(y, 0, 0.01f) << "45 degrees up is the top edge at a 90-degree field";
    // A point behind the camera must be refused: dividing by its negative depth would mirror it
    // onto the screen.
    EXPECT_FALSE(WorldToScreen(cam, {0, 0, -5}, 720, 1280, x, y));
}

}  // namespace
}  // namespace swell::test
