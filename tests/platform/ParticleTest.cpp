#include <gtest/gtest.h>

#include "platform/backend/Runtime.h"
#include "platform/render/ParticleSystem.h"

using namespace swell;

// Each frame a particle takes the start colour times the colour over lifetime at its share of
// its lifetime, lane by lane (or the start colour alone); a stopped system still ages the
// particles it emitted until the last one dies.
TEST(Particles, ColourFollowsTheGradientAndStoppedSystemsAgeTheirParticlesOut) {
    const GradientColorKey colors[] = {{Color(1, 1, 1), 0}, {Color(0.2f, 0.6f, 0.9f), 0.5f}, {Color(0.8f, 0.4f, 0.6f), 1}};
    const GradientAlphaKey alphas[] = {{1, 0}, {0.7f, 0.5f}, {0, 1}};
    for (bool overLifetime : {true, false}) {
        Runtime rt;
        rt.scene.BeginBuild();
        auto& ps = rt.scene.CreateObject("spray").AddComponent<ParticleSystem>();
        ps.rateOverTime = 0;
        ps.burstCount = 5;   // on play, which is on awake
        ps.startLifetime = 1;   // 0.8 to 1.2 s
        ps.startColor = Color(0.5f, 0.25f, 1, 0.8f);
        ps.colorOverLifetimeEnabled = overLifetime;
        ps.colorOverLifetime = Gradient(colors, alphas);
        rt.scene.EndBuild();
        ASSERT_EQ(ps.particles().size(), 5u);
        ps.Stop();
        int frames = 0;
        for (; !ps.particles().empty() && frames < 10; ++frames) {
            rt.scene.Frame(0.15f);
            for (const Particle& p : ps.particles()) {
                const Color s = ps.startColor, g = overLifetime ? ps.colorOverLifetime.Evaluate(p.age / p.lifetime) : Color::White();
                EXPECT_EQ(p.color, Color(s.r * g.r, s.g * g.g, s.b * g.b, s.a * g.a)) << overLifetime << " age " << p.age;
            }
        }
        EXPECT_TRUE(ps.particles().empty()) << overLifetime;
        EXPECT_GE(frames, 6) << overLifetime;
    }
}
