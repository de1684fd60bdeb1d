// Adaptive quality on a device that is slow, then fast again: the render scale comes down
// while frames are long, holds inside the band between the thresholds, comes back up only
// after a run of fast windows, and never leaves its range; off, nothing changes. The particle
// budget it sets limits every effect.
#include <gtest/gtest.h>

#include "app/AdaptiveQuality.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace swell {
namespace {

// Feeds `seconds` of frames of `frameSeconds` each.
void Feed(AdaptiveQuality& q, float frameSeconds, float seconds) {
    for (float t = 0; t < seconds; t += frameSeconds) q.AddFrame(frameSeconds);
}

// Frame times that are exact in binary, so windows of one second close where the test says.
constexpr float kSlow = 1.0f / 16, kBand = 3.0f / 128, kFast = 1.0f / 64;

TEST(AdaptiveQuality, ASlowDeviceLowersTheScaleToItsFloorAndThinsParticles) {
    AdaptiveQuality q({.enabled = true});
    Feed(q, kSlow, 1);
    const float once = q.Scale();
    EXPECT_LT(once, 1.0f) << "a slow second lowers the scale";
    Feed(q, kSlow, 30);
    EXPECT_FLOAT_EQ(q.Scale(), q.Def().minScale) << "and a slow device ends at the floor, no lower";
    EXPECT_FLOAT_EQ(q.ParticleBudget(), q.Def().minParticleBudget);
    EXPECT_FLOAT_EQ(q.PixelRatio(3), q.Def().maxPixelRatio * q.Def().minScale) << "the ratio is capped, then scaled";
}

// One slow window lowers the scale by a step when frames are a little slow and in proportion
// when they are far off, never by more than the largest step.
TEST(AdaptiveQuality, OneSlowWindowStepsDownByHowSlowItWas) {
    struct Case { float frameSeconds; float factor; };
    const AdaptiveQualityDef def{.enabled = true, .minScale = 0.1f, .slowFrameSeconds = 1.0f / 32};
    for (const Case c : {Case{1.0f / 30, def.step}, Case{1.0f / 20, 20.0f / 32}, Case{1.0f / 16, 0.5f},
                         Case{1.0f / 4, def.maxStepDown}}) {
        AdaptiveQuality q(def);
        Feed(q, c.frameSeconds, 1);
        EXPECT_NEAR(q.Scale(), c.factor, 1e-5f) << "frames of " << c.frameSeconds << " s";
    }
}

TEST(AdaptiveQuality, FramesBetweenTheThresholdsHoldTheScale) {
    AdaptiveQuality q({.enabled = true});
    Feed(q, kSlow, 2);
    const float lowered = q.Scale();
    Feed(q, kBand, 20);
    EXPECT_FLOAT_EQ(q.Scale(), lowered) << "no flicker inside the band";
}

TEST(AdaptiveQuality, TheScaleComesBackOnlyAfterARunOfFastWindows) {
    AdaptiveQuality q({.enabled = true, .fastWindows = 3});
    Feed(q, kSlow, 2);
    const float lowered = q.Scale();
    // Two fast windows, one slow-ish in the band: the run is broken, nothing rises.
    Feed(q, kFast, 2);
    Feed(q, kBand, 1);
    Feed(q, kFast, 2);
    EXPECT_FLOAT_EQ(q.Scale(), lowered);
    Feed(q, kFast, 1);
    EXPECT_GT(q.Scale(), lowered) << "the third fast window in a row raises it";
    Feed(q, kFast, 60);
    EXPECT_FLOAT_EQ(q.Scale(), 1.0f) << "and a fast device ends at full scale, no higher";
    EXPECT_FLOAT_EQ(q.ParticleBudget(), 1.0f);
}

TEST(AdaptiveQuality, OffItKeepsFullScaleAndTheDevicesOwnRatio) {
    AdaptiveQuality q;   // the desktop window's default
    Feed(q, kSlow, 10);
    EXPECT_FLOAT_EQ(q.Scale(), 1.0f);
    EXPECT_FLOAT_EQ(q.PixelRatio(3), 3.0f);
    EXPECT_FLOAT_EQ(q.ParticleBudget(), 1.0f);
}

TEST(AdaptiveQuality, AStallIsForgottenNotJudged) {
    AdaptiveQuality q({.enabled = true});
    Feed(q, kFast, 0.75f);
    q.Restart();   // the tab came back from the background
    Feed(q, kSlow, 0.5f);
    EXPECT_FLOAT_EQ(q.Scale(), 1.0f) << "half a slow second after a restart is not yet a window";
}

}  // namespace
}  // namespace swell

namespace swell {
namespace {

// The budget thins every effect on a slow device: a burst gives a share of its particles,
// never none, and full budget gives them all.
TEST(ParticleBudget, ABurstOnASlowDeviceEmitsItsShareOfTheMaximum) {
    struct Case { float budget; int expected; };
    for (const Case c : {Case{1.0f, 40}, Case{0.25f, 10}, Case{0.0f, 1}}) {
        Scene scene;
        auto& spray = scene.CreateObject("Spray").AddComponent<ParticleSystem>();
        spray.maxParticles = 40;
        spray.burstCount = 40;
        ParticleSystem::SetBudget01(c.budget);
        spray.Play(false);
        EXPECT_EQ(int(spray.particles().size()), c.expected) << "budget " << c.budget;
    }
    ParticleSystem::SetBudget01(1);
}

}  // namespace
}  // namespace swell
