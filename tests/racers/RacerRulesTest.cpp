// The racer's rules at their edges: upgrade levels from the store, the 0.1 threshold of the
// descent, the end-of-level speed, the pull down to the floor speed, phase timing, taps.
#include <gtest/gtest.h>

#include <cmath>

#include "racers/TapHolder.h"
#include "tests/racers/RaceFixture.h"

namespace swell::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(RacerRules, UpgradeLevelsComeFromTheStoreAndAZeroReadsAsOne) {
    struct Case { int speedStored, jumpStored; bool store; int bonusSpeed, bonusJump; };
    for (auto c : {Case{0, 0, false, 1, 1}, Case{0, 0, true, 1, 1}, Case{3, 2, true, 3, 2}}) {
        RaceScene race;
        if (c.store) {
            race.store.SetInt("SpeedLevel", c.speedStored);
            race.store.SetInt("JumpLevel", c.jumpStored);
        }
        race.Begin();
        for (PlayerController* r : {static_cast<PlayerController*>(race.human.Get()), static_cast<PlayerController*>(race.ai.Get())}) {
            EXPECT_EQ(r->bonusSpeed, c.bonusSpeed) << c.speedStored;
            EXPECT_EQ(r->bonusHeihgtWave, c.bonusJump) << c.jumpStored;
        }
    }
}

// What the upgrades give on the water: the climb rises by (WaveUpingSpeed + 5 x Jump bonus)
// per second and the descent runs toward 100 + 30 x Speed bonus, each bonus being the bought
// level less what has worn off, never below the level a new player starts with (1).
TEST(RacerRules, TheClimbAndTheRunDownFollowTheUpgradesLessWhatWoreOff) {
    struct Case { const char* what; int jump, minusJump, speed, minusSpeed; float climbPerSecond, wish; };
    const Case cases[] = {
        {"never bought", 0, 0, 0, 0, 25, 130},
        {"bought levels act in full", 3, 0, 4, 0, 35, 220},
        {"worn off in part", 3, 1, 4, 2, 30, 160},
        {"worn off completely", 3, 3, 4, 4, 25, 130},
        {"one bought, one won: never below the start", 1, 1, 1, 1, 25, 130},
        {"counter above the level", 2, 5, 2, 7, 25, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceOptions o;
        o.withContent = false;
        RaceScene race(o);
        race.store.SetInt("JumpLevel", c.jump);
        race.store.SetInt("MinusBonusJump", c.minusJump);
        race.store.SetInt("SpeedLevel", c.speed);
        race.store.SetInt("MinusBonusSpeed", c.minusSpeed);
        race.Begin();
        race.StartLevel();
        race.Hold(true);
        race.Run(1);
        race.human->_waveHeight = 5;   // well below the cap of 30
        race.Run(6);
        EXPECT_NEAR(race.human->_waveHeight, 5 + c.climbPerSecond * 6 * kFrame, 1e-3);
        race.Hold(false);
        race.human->_waveHeight = 20;
        race.Run(2);
        EXPECT_EQ(race.human->_characterWishSpeed, c.wish);
        EXPECT_NEAR(race.human->_waveHeight, 20 - 2 * 20 * kFrame, 1e-3) << "the run-down takes no bonus";
        EXPECT_EQ(race.ai->SpeedBonus(), race.human->SpeedBonus()) << "the rival reads the same values";
        EXPECT_EQ(race.ai->JumpBonus(), race.human->JumpBonus());
    }
}

// Climbing tilts the surfer back toward -35 degrees about z and tells the side waves each
// step; running down turns it level again and never raises the climb event.
TEST(RacerRules, ClimbingTiltsTheSurferBackAndRaisesTheRunUpEventEachStep) {
    RaceOptions o;
    o.withContent = false;
    RaceScene race(o);
    race.Begin();
    race.StartLevel();
    int runUps = 0;
    race.human->AddOnWaveRunUpHandler([&] { ++runUps; });
    race.Hold(true);
    race.Run(1);
    runUps = 0;
    const Quaternion climbPose = Quaternion::Euler(0, 0, -35);
    race.Run(20);
    EXPECT_EQ(runUps, 20);
    const float partway = std::abs(Quaternion::Dot(race.human->model->rotation(), climbPose));
    EXPECT_LT(partway, 0.999f) << "eased, not snapped";
    race.Run(160);
    EXPECT_NEAR(std::abs(Quaternion::Dot(race.human->model->rotation(), climbPose)), 1, 1e-4f);
    EXPECT_GT(std::abs(Quaternion::Dot(race.human->model->rotation(), climbPose)), partway);
    race.Hold(false);
    race.Run(1);
    runUps = 0;
    race.Run(180);
    EXPECT_EQ(runUps, 0);
    EXPECT_NEAR(std::abs(Quaternion::Dot(race.human->model->rotation(), Quaternion::Identity())), 1, 1e-4f);
}

TEST(RacerRules, DescentAtExactlyPointOneStillPaysTheBonusSpeed) {
    struct Case { float height; float wish; int events; };
    for (auto c : {Case{0.1f, 130, 1}, Case{std::nextafter(0.1f, 0.0f), 20, 0}, Case{5, 130, 1}, Case{0, 20, 0}}) {
        RaceOptions o;
        o.withContent = false;
        o.physics.WaveUpingSpeed = 0;   // the step leaves the height where it is
        RaceScene race(o);
        race.Begin();
        race.StartLevel();
        int events = 0;
        race.human->AddOnWaveRunDownHandler([&] { ++events; });
        race.human->_waveHeight = c.height;
        race.Run(1);
        EXPECT_EQ(race.human->_characterWishSpeed, c.wish) << c.height;
        EXPECT_EQ(events, c.events) << c.height;
    }
}

// The surfer gathers speed at 80 per second and loses it at 40, stopping at the wished speed.
TEST(RacerRules, SpeedEasesUpAtEightyAndDownAtFortyPerSecondToTheWish) {
    struct Case { float speed, wish; int frames; float expected; };
    for (auto c : {Case{20, 130, 6, 20 + 80 * 6 * kFrame}, Case{130, 20, 6, 130 - 40 * 6 * kFrame}, Case{50, 50, 6, 50},
                   Case{129, 130, 1, 130}, Case{20.5f, 20, 1, 20}}) {
        RaceOptions o;
        o.withContent = false;
        o.withAi = false;
        RaceScene race(o);
        race.Begin();   // not started: steering leaves the wished speed alone
        race.human->_characterSpeed = c.speed;
        race.human->_characterWishSpeed = c.wish;
        race.Run(c.frames);
        EXPECT_NEAR(race.human->_characterSpeed, c.expected, 1e-3) << c.speed << " toward " << c.wish;
    }
}

TEST(RacerRules, EndOfLevelSpeedFallsWithTheBonusAndNeverBelowTheFloor) {
    struct Case { int speedBonus; float speed; float expected; };
    // A level of 0 still acts as the start bonus of 1: the racer slows like a new player's.
    for (auto c : {Case{0, 50, 50 - 0.5f * kFrame}, Case{2, 50, 50 - 0.5f * kFrame * 2}, Case{1, 20, 30}}) {
        RaceOptions o;
        o.withContent = false;
        RaceScene race(o);
        race.Begin();   // not started: steering leaves the wished speed alone
        race.human->_characterSpeed = race.human->_characterWishSpeed = c.speed;
        race.human->bonusSpeed = c.speedBonus;
        race.human->endLevel = true;
        race.Run(1);
        EXPECT_NEAR(race.human->_characterSpeed, c.expected, 1e-4) << c.speedBonus << " " << c.speed;
    }
}

// The pull eases the speed a share of the way each frame (the first share at once) and snaps
// to the floor once within 1 of it.
TEST(RacerRules, PullDownToTheFloorEasesAndEndsWithinOneOfIt) {
    const float dt = kFrame;
    struct Case { float speed, floor; float afterFirstStep; int minFrames, maxFrames; };
    for (auto c : {Case{100, 0, 100 * (1 - 40 * dt), 3, 6}, Case{10.5f, 10, 10, 0, 0}, Case{11.5f, 10, 11.5f - 1.5f * 40 * dt, 1, 2}}) {
        RaceOptions o;
        o.withContent = false;
        RaceScene race(o);
        race.Begin();
        race.human->_characterSpeed = c.speed;
        race.human->_characterWishSpeed = c.floor;
        race.human->ResetMinCharacterSpeedTo(c.floor);
        EXPECT_NEAR(race.human->_characterSpeed, c.afterFirstStep, 1e-4) << c.speed;
        const int frames = race.StepUntil([&] { return race.human->_characterSpeed == c.floor; }, 30);
        EXPECT_EQ(race.human->_characterSpeed, c.floor) << c.speed;
        EXPECT_GE(frames, c.minFrames) << c.speed;
        EXPECT_LE(frames, c.maxFrames) << c.speed;
        EXPECT_EQ(race.human->MinCharacterSpeed(), c.floor);
    }
}

TEST(RacerRules, ComputerPhaseSwitchesOnlyBelowZero) {
    RaceOptions o;
    o.withContent = false;
    RaceScene race(o);
    race.Begin();
    race.ai->_actionTime = 0;
    race.ai->_downWave = false;
    race.Run(1);
    EXPECT_FALSE(race.ai->_downWave) << "0 is not below 0: one more frame";
    race.Run(1);
    EXPECT_TRUE(race.ai->_downWave);
    race.ai->endLevel = true;
    race.ai->_downWave = false;
    race.ai->_actionTime = -1;
    race.Run(1);
    EXPECT_FALSE(race.ai->_downWave) << "after the level end it only descends";
}

TEST(TapHolder, WindowSlidesOverItsLength) {
    TapHolder taps(1.0f);
    EXPECT_EQ(taps.GetHeightDelta(), 0);
    taps.NewTap({{0, 5, 0}, 0.4f});
    EXPECT_EQ(taps.GetHeightDelta(), 0) << "one tap";
    taps.NewTap({{0, 8, 0}, 0.4f});
    EXPECT_EQ(taps.GetHeightDelta(), 3);
    taps.NewTap({{0, 20, 0}, 0.4f});   // 1.2 s: the oldest drops out
    EXPECT_EQ(taps.Count(), 2u);
    EXPECT_EQ(taps.GetHeightDelta(), 12);
    taps.Clear();
    taps.NewTap({{0, 1, 0}, 1.5f});
    EXPECT_EQ(taps.Count(), 0u) << "a tap longer than the window leaves it empty";
}

}  // namespace
}  // namespace swell::test
