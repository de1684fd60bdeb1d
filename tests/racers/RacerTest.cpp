// The racers in a running level: steering, speed, the wave under the surfer, the distance
// window, obstacle and coin contacts, the crown and the follow camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "race/CoinController.h"
#include "racers/effectFinish.h"
#include "tests/racers/RaceFixture.h"

namespace swell::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

RaceOptions NoContent() {
    RaceOptions o;
    o.withContent = false;
    o.finishX = 100000;   // no level end within a test
    return o;
}

TEST(RacerSteering, HoldingClimbsAndSlowsReleasingRunsTheWaveDownIntoSpeed) {
    RaceScene race(NoContent());
    race.Begin();

    // Holding before the start does nothing: the wave stays flat.
    race.Hold(true);
    race.RunFor(1);
    EXPECT_EQ(race.human->_waveHeight, 0);
    EXPECT_NEAR(race.PlayerRideY(), 0, 1e-4);

    race.StartLevel();
    race.RunFor(2);   // 25 units/s of climb, capped at the wave height of 30
    EXPECT_FLOAT_EQ(race.human->_waveHeight, race.physics->WaveHeight());
    EXPECT_FLOAT_EQ(race.human->_characterSpeed, 20);
    EXPECT_GT(race.PlayerRideY(), 20) << "the surfer rides up on its hump";
    const float climbStartX = race.PlayerX();
    race.RunFor(1);
    const float climbDistance = race.PlayerX() - climbStartX;

    race.Hold(false);
    float topSpeed = 0;
    const float runStartX = race.PlayerX();
    for (int i = 0; i < 60; ++i) {
        race.Run(1);
        topSpeed = std::max(topSpeed, race.human->_characterSpeed);
    }
    const float runDistance = race.PlayerX() - runStartX;
    EXPECT_GT(topSpeed, 90) << "the stored height turns into speed (toward 100 + 30 x bonus)";
    EXPECT_LE(topSpeed, 130);
    EXPECT_GT(runDistance, 2.5f * climbDistance);

    race.RunFor(4);   // the wave is down: the surfer sits at the bottom and slows to 20 again
    EXPECT_EQ(race.human->_waveHeight, 0);
    EXPECT_NEAR(race.PlayerRideY(), 0, 0.5f);
    EXPECT_FLOAT_EQ(race.human->_characterSpeed, 20);
}

TEST(RacerSteering, ComputerRacerAlternatesClimbAndDescentPhasesOfUpToOneSecond) {
    RaceScene race(NoContent());
    race.Begin();
    race.StartLevel();
    bool phase = race.ai->_downWave;
    EXPECT_FALSE(phase) << "the first phase climbs";
    int switches = 0, framesInPhase = 1, longestLaterPhase = 0;
    float highestWave = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        race.Run(1);
        highestWave = std::max(highestWave, race.ai->_waveHeight);
        if (race.ai->_downWave != phase) {
            phase = race.ai->_downWave;
            if (switches > 0) longestLaterPhase = std::max(longestLaterPhase, framesInPhase);
            ++switches;
            framesInPhase = 1;
        } else {
            ++framesInPhase;
        }
    }
    EXPECT_GE(switches, 20) << "random phases of up to 1 s over 20 s";
    EXPECT_LE(longestLaterPhase, 62) << "a phase lasts at most 1 s plus the frame it ends in";
    EXPECT_GT(longestLaterPhase, 45) << "and the draws reach most of that second";
    EXPECT_GT(highestWave, 5) << "climb phases raise the computer's wave";
}

// The computer racer stays inside its window around the player whatever the player does.
TEST(RacerWindow, ComputerRacerIsHeldNearThePlayer) {
    struct Case { const char* what; bool aiOnlyDescends; int holdFrames, releaseFrames; };
    for (auto c : {Case{"player holds all the time", false, 1, 0},
                   Case{"player pumps, computer stuck at the bottom", true, 70, 70},
                   Case{"both race", false, 50, 90}}) {
        RaceScene race(NoContent());
        race.Begin();
        race.StartLevel();
        if (c.aiOnlyDescends) {
            race.ai->_downWave = true;
            race.ai->_actionTime = 1000;
        }
        const float slack = 130 * kFrame + 0.01f;   // the player may move after the clamp
        float minGap = 1e9f, maxGap = -1e9f, worstOutside = 0;
        for (int i = 0; i < 60 * 40; ++i) {
            const int period = c.holdFrames + c.releaseFrames;
            race.Hold(i % period < c.holdFrames);
            race.Run(1);
            const float gap = race.AiX() - race.PlayerX();
            minGap = std::min(minGap, gap);
            maxGap = std::max(maxGap, gap);
            worstOutside = std::max({worstOutside, race.ai->MinusDeltaDistance() - gap - slack,
                                     gap - race.ai->PlusDeltaDistance() - slack});
        }
        EXPECT_LE(worstOutside, 0) << c.what;
        EXPECT_GE(minGap, -30 - slack) << c.what;
        EXPECT_LE(maxGap, 60 + slack) << c.what;
        if (c.aiOnlyDescends) {
            EXPECT_LT(minGap, -20) << c.what << ": dragged along behind the player";
        }
        if (c.releaseFrames == 0) {
            EXPECT_GT(maxGap, 25) << c.what << ": runs ahead, up to the lead bound";
        }
    }
}

TEST(RacerContacts, ObstacleHitCutsSpeedToTwentyAndTheWaveAndForbidsClimbingForASecond) {
    RaceScene race(NoContent());
    race.StartAndClimb(1);
    race.RunFor(0.3f);   // descending: fast, wave still up
    const float speedBefore = race.human->_characterSpeed;
    const float waveBefore = race.human->_waveHeight;
    ASSERT_GT(speedBefore, 30);
    ASSERT_GT(waveBefore, race.physics->obstacleHeightWave + 3);

    Ref<GameObject> rock = race.PlaceObstacle({race.PlayerX() + 1, race.PlayerRideY(), 0});
    const int frames = race.StepUntil([&] { return !rock; }, 4);   // physics steps every 0.02 s
    EXPECT_FALSE(rock) << "a hit obstacle is destroyed";
    EXPECT_EQ(race.obstaclePool->CachedCount(), 0u) << "and does not go back to its pool";
    // Cut to 20 at once; the same frame's ease then adds at most one step toward the wish.
    EXPECT_NEAR(race.human->_characterSpeed, 20, 80 * kFrame + 1e-3);
    EXPECT_NEAR(race.human->_waveHeight, waveBefore - race.physics->obstacleHeightWave - frames * 20 * kFrame, 1e-3)
        << "the hit's loss on top of the descent steps";

    // Climbing is refused for a second after the hit.
    race.Hold(true);
    float highest = race.human->_waveHeight;
    for (int i = 0; i < 55; ++i) {
        race.Run(1);
        highest = std::max(highest, race.human->_waveHeight);
    }
    EXPECT_LE(highest, std::max(0.0f, waveBefore - race.physics->obstacleHeightWave));
    race.RunFor(0.5f);
    EXPECT_GT(race.human->_waveHeight, 3) << "climbing again after the forced descent";
}

TEST(RacerContacts, ObstacleHitsShiftTheWindowInFavourOfTheOtherRacer) {
    // The human hits: the computer racer's lead bound moves out (up to 139 ahead).
    {
        RaceScene race(NoContent());
        race.Begin();
        race.StartLevel();
        race.RunFor(0.2f);
        race.PlaceObstacle({race.PlayerX() + 1, race.PlayerRideY(), 0});
        race.RunFor(3);
        EXPECT_GT(race.ai->PlusDeltaDistance(), 70);
    }
    // The computer racer hits: its lag bound moves back (up to 110 behind).
    {
        RaceScene race(NoContent());
        race.Begin();
        race.StartLevel();
        race.RunFor(0.2f);
        race.PlaceObstacle({race.AiX() + 1, race.aiRider->position().y, 6});
        race.RunFor(3);
        EXPECT_LT(race.ai->MinusDeltaDistance(), -40);
    }
    // Without hits the bounds stay inside [-30, 60].
    {
        RaceScene race(NoContent());
        race.Begin();
        race.StartLevel();
        for (int i = 0; i < 60 * 10; ++i) {
            race.Run(1);
            ASSERT_GE(race.ai->MinusDeltaDistance(), -30.001f);
            ASSERT_LE(race.ai->PlusDeltaDistance(), 60.001f);
        }
    }
}

// Every 3 s the rival's window is redrawn: a lag bound anywhere from 30 behind to 30 ahead
// of the player, a lead bound 30 to 59 ahead.
TEST(RacerWindow, RedrawnBoundsCoverTheirWholeRanges) {
    RaceScene race(NoContent());
    race.Begin();
    race.StartLevel();
    float lagLow = 1e9f, lagHigh = -1e9f, leadLow = 1e9f, leadHigh = -1e9f;
    for (int redraw = 0; redraw < 60; ++redraw) {
        race.RunFor(3.05f);
        const float lag = race.ai->MinusTargetDeltaDistance(), lead = race.ai->PlusTargetDeltaDistance();
        lagLow = std::min(lagLow, lag);
        lagHigh = std::max(lagHigh, lag);
        leadLow = std::min(leadLow, lead);
        leadHigh = std::max(leadHigh, lead);
        EXPECT_EQ(lead, std::floor(lead)) << "whole numbers";
    }
    EXPECT_GE(lagLow, -30);
    EXPECT_LT(lagLow, -20);
    EXPECT_GT(lagHigh, 20) << "at times the rival is pushed ahead of the player";
    EXPECT_LE(lagHigh, 30);
    EXPECT_GE(leadLow, 30);
    EXPECT_LT(leadLow, 34);
    EXPECT_GT(leadHigh, 55);
    EXPECT_LE(leadHigh, 59);
}

// An obstacle's shift of the window (80) returns to 0 at 4 per second, and no further.
TEST(RacerWindow, ObstacleShiftsReturnToZeroAtFourPerSecond) {
    RaceScene race(NoContent());
    race.Begin();
    race.StartLevel();
    race.ai->ChangeMinusObstacle();
    race.ai->ChangePlusObstacle();
    EXPECT_EQ(race.ai->MinusObstacleDeltaDistance(), -80);
    EXPECT_EQ(race.ai->PlusObstacleDeltaDistance(), 80);
    race.Run(60);
    EXPECT_NEAR(race.ai->MinusObstacleDeltaDistance(), -76, 1e-3);
    EXPECT_NEAR(race.ai->PlusObstacleDeltaDistance(), 76, 1e-3);
    race.RunFor(19.5f);
    EXPECT_EQ(race.ai->MinusObstacleDeltaDistance(), 0);
    EXPECT_EQ(race.ai->PlusObstacleDeltaDistance(), 0);
}

TEST(RacerContacts, TwoObstaclesInOneFrameEachRunTheWholeReaction) {
    RaceScene race(NoContent());
    race.StartAndClimb(1);
    const float waveBefore = race.human->_waveHeight;
    Ref<GameObject> a = race.PlaceObstacle({race.PlayerX() + 0.5f, race.PlayerRideY(), 0});
    Ref<GameObject> b = race.PlaceObstacle({race.PlayerX() + 1.0f, race.PlayerRideY(), 0});
    const int frames = race.StepUntil([&] { return !a && !b; }, 4);
    EXPECT_FALSE(a || b) << "both hit in the same physics step";
    EXPECT_NEAR(race.human->_characterSpeed, 20, 80 * kFrame + 1e-3);
    EXPECT_NEAR(race.human->_waveHeight, waveBefore - 2 * race.physics->obstacleHeightWave - frames * 20 * kFrame, 1e-3);
    EXPECT_LT(race.humanCharacter->ObstacleTimePeriod(), frames * kFrame + 1e-4);
}

TEST(RacerContacts, CoinsCountOnceAndOnlyForPlayer1) {
    RaceScene race(NoContent());
    race.Begin();
    race.StartLevel();
    race.ai->_downWave = true;   // keep the computer's surfer at the bottom, level with its arc
    race.ai->_actionTime = 1000;
    race.RunFor(0.5f);
    Ref<GameObject> humanArc = race.PlaceCoinArc({race.PlayerX() + 4, race.PlayerRideY(), 0});
    Ref<GameObject> aiArc = race.PlaceCoinArc({race.AiX() + 4, race.aiRider->position().y, 6});
    std::vector<Ref<GameObject>> aiCoins;
    for (Transform* t : aiArc->transform.children()) aiCoins.emplace_back(t->gameObject());
    race.RunFor(2);

    EXPECT_EQ(CoinController::Coins, 3) << "three coins, one count each";
    EXPECT_EQ(humanArc->transform.childCount(), 0u) << "collected coins are gone";
    EXPECT_GT(race.AiX(), aiCoins[2]->transform.position().x + 2) << "the computer racer went through its arc";
    for (auto& c : aiCoins) EXPECT_TRUE(c) << "computer racers leave coins in place";

    // Two contacts with one coin before it is gone count once.
    GameObject& arc = race.PlaceCoinArc({race.PlayerX() + 200, 0, 0});
    GameObject& coin = arc.transform.GetChild(0)->gameObject();
    race.humanCharacter->OnCoin(coin);
    race.humanCharacter->OnCoin(coin);
    race.Run(1);
    EXPECT_EQ(CoinController::Coins, 4);
}

// Each pick-up plays the sparkle at the coin; finished copies are played again instead of
// cloning one per coin.
TEST(RacerContacts, CoinPickUpsPlayTheirEffectAndReuseFinishedCopies) {
    RaceScene race(NoContent());
    race.Begin();
    race.StartLevel();
    race.RunFor(0.5f);
    int collected = 0;
    for (int arc = 0; arc < 6; ++arc) {
        GameObject& a = race.PlaceCoinArc({race.PlayerX() + 4, race.PlayerRideY(), 0});
        const Vector3 lastCoin = a.transform.GetChild(2)->position();
        race.RunFor(1);
        collected += 3;
        ASSERT_EQ(CoinController::Coins, collected);
        // The newest playing copy stands where the last coin of the arc was.
        bool playedThere = false;
        std::vector<ParticleSystem*> all;
        race.rt->scene.FindComponentsInScene(all);
        for (ParticleSystem* ps : all)
            playedThere |= Vector3::Distance(ps->transform().position(), lastCoin) < 1e-3f;
        EXPECT_TRUE(playedThere) << arc;
    }
    EXPECT_LE(race.humanCharacter->CoinEffectCopies(), 3u) << "18 pick-ups, a few copies";
    EXPECT_GE(race.humanCharacter->CoinEffectCopies(), 1u);
}

TEST(RacerContacts, FinishMarkersSwitchOnTheirEffect) {
    RaceScene race(NoContent());
    race.Begin();
    Scene& scene = race.rt->scene;
    GameObject& effect = scene.CreateObject("Fireworks");
    effect.SetActive(false);
    GameObject& marker = scene.CreateObject("Marker");
    marker.tag = "effectFinish";
    marker.AddComponent<BoxCollider>().SetSize({2, 40, 40});
    marker.AddComponent<effectFinish>().effect = effect;
    marker.transform.SetLocalPosition({race.PlayerX() + 30, 0, 0});
    EXPECT_NEAR(race.humanCharacter->ObstacleTimePeriod(), float(Time::Now()), 1e-6) << "no hit yet: the clock itself";
    race.StartLevel();
    race.RunFor(1);
    EXPECT_FALSE(effect.activeSelf());
    race.StepUntil([&] { return race.PlayerX() > marker.transform.position().x; }, 600);
    race.Run(2);
    EXPECT_TRUE(effect.activeSelf());
}

TEST(RacerCrown, CrownShowsTheLeaderAndChangesAtMostOncePerSecond) {
    RaceScene race(NoContent());
    race.Begin();
    // Before the start nobody moves on their own; place them by hand.
    race.ai->transform().SetLocalPosition({20, race.ai->transform().localPosition().y, race.ai->transform().localPosition().z});
    race.RunFor(1.2f);
    EXPECT_TRUE(race.aiCrown->activeSelf()) << "computer ahead";
    EXPECT_FALSE(race.humanCrown->activeSelf());

    race.human->transform().SetLocalPosition({45, race.human->transform().localPosition().y, race.human->transform().localPosition().z});   // the player takes the lead
    race.RunFor(1.1f);
    EXPECT_TRUE(race.humanCrown->activeSelf());
    EXPECT_FALSE(race.aiCrown->activeSelf());

    // Level with each other: both keep their crown state.
    race.ai->transform().SetLocalPosition({race.human->transform().localPosition().x, race.ai->transform().localPosition().y, race.ai->transform().localPosition().z});
    race.RunFor(1.5f);
    EXPECT_TRUE(race.humanCrown->activeSelf());
    EXPECT_FALSE(race.aiCrown->activeSelf());

    // Right after a change the crown holds for a full second of the unscaled clock, also with
    // the game slowed down, however often the lead changes hands.
    Time::SetTimeScale(0.5f);
    race.ai->transform().SetLocalPosition({race.human->transform().position().x + 10, race.ai->transform().localPosition().y, race.ai->transform().localPosition().z});   // the computer ahead
    race.StepUntil([&] { return race.aiCrown->activeSelf(); }, 200);
    ASSERT_TRUE(race.aiCrown->activeSelf());
    for (int swap = 0; swap < 3; ++swap) {
        SCOPED_TRACE(swap);
        // The lead changes hands at once; the crown follows only once the second is over.
        const bool aiLeads = swap % 2 == 1;
        race.human->transform().SetLocalPosition({race.ai->transform().position().x + (aiLeads ? -10 : 10), race.human->transform().localPosition().y, race.human->transform().localPosition().z});
        GameObject& gains = *(aiLeads ? race.aiCrown : race.humanCrown);
        const int frames = race.StepUntil([&] { return gains.activeSelf(); }, 200);
        EXPECT_GE(frames, 59) << "unscaled frames until the crown moved";
        EXPECT_LE(frames, 62);
    }
    Time::SetTimeScale(1);
}

TEST(RacerCamera, FollowsAtItsStartingOffsetOnlyOnceTheGameHasStarted) {
    for (float frame : {kFrame, 0.1f, 0.25f}) {
        RaceOptions o = NoContent();
        o.withAi = false;
        RaceScene race(o);
        race.loop.frameSeconds = frame;
        race.Begin();
        const Vector3 start = race.camera->transform().position();
        race.human->_characterSpeed = race.human->_characterWishSpeed = 50;
        race.RunFor(1);
        EXPECT_GT(race.PlayerX(), 40) << "the racer moves before the start";
        EXPECT_EQ(race.camera->transform().position(), start) << "the camera does not";

        race.StartLevel();
        race.Hold(true);
        race.RunFor(1.5f);
        const Vector3 p = race.humanRider->position();
        // The rider stood at the origin on the first frame: the offset kept is the start position.
        const Vector3 goal{p.x + 17.7f + start.x, p.y + start.y, start.z};
        const Vector3 c = race.camera->transform().position();
        EXPECT_FLOAT_EQ(c.z, start.z) << "frame " << frame;
        if (frame >= 0.1f) {
            EXPECT_NEAR(c.x, goal.x, 1e-3) << "frame " << frame << ": jumps straight to the goal";
            EXPECT_NEAR(c.y, goal.y, 1e-3) << "frame " << frame;
        } else {
            EXPECT_NEAR(c.x, goal.x, 3) << "closes a sixth of the way each frame";
            EXPECT_NEAR(c.y, goal.y, 3) << "and follows the surfer's height";
        }
    }
}

}  // namespace
}  // namespace swell::test
