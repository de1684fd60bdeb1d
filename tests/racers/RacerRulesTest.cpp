// The racer's rules at their edges: upgrade levels from the store, the 0.1 threshold of the
// descent, the end-of-level speed, the pull down to the floor speed, phase timing, taps.
#include <gtest/gtest.h>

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

TEST(RacerRules, EndOfLevelSpeedFallsWithTheBonusAndNeverBelowTheFloor) {
    struct Case { int speedBonus; float speed; float expected; };
    for (auto c : {Case{0, 50, 50}, Case{2, 50, 50 - 0.5f * kFrame * 2}, Case{1, 20, 30}}) {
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

TEST(RacerRules, PullDownToTheFloorEndsWithinOneOfIt) {
    struct Case { float speed, floor; int maxFrames; };
    for (auto c : {Case{100, 0, 6}, Case{10.5f, 10, 0}, Case{11.5f, 10, 2}}) {
        RaceOptions o;
        o.withContent = false;
        RaceScene race(o);
        race.Begin();
        race.human->_characterSpeed = c.speed;
        race.human->_characterWishSpeed = c.floor;
        race.human->ResetMinCharacterSpeedTo(c.floor);
        const int frames = race.StepUntil([&] { return race.human->_characterSpeed == c.floor; }, 30);
        EXPECT_EQ(race.human->_characterSpeed, c.floor) << c.speed;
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
