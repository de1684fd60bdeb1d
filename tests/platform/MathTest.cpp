#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "platform/math/Float4.h"
#include "platform/math/Gradient.h"
#include "platform/math/Quaternion.h"

using namespace swell;

TEST(Math, EulerDegreesAndNlerpClamped) {
    Quaternion q = Quaternion::Euler(0, 90, 0);
    Vector3 v = q * Vector3{0, 0, 1};
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
    Quaternion a = Quaternion::Identity();
    for (float t : {-1.0f, 0.0f}) EXPECT_NEAR(Quaternion::Dot(Quaternion::Nlerp(a, q, t), a), 1, 1e-5) << t;
    for (float t : {1.0f, 2.0f}) EXPECT_NEAR(std::fabs(Quaternion::Dot(Quaternion::Nlerp(a, q, t), q)), 1, 1e-5) << t;
    Vector3 e = Quaternion::Euler(10, 20, 30).EulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

TEST(Math, GradientBlendsBetweenKeysAndClampsOutside) {
    Gradient g({{Color(1, 0, 0), 0.2f}, {Color(0, 0, 1), 0.8f}});
    EXPECT_EQ(g.Evaluate(0), Color(1, 0, 0));
    EXPECT_EQ(g.Evaluate(1), Color(0, 0, 1));
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5);
    EXPECT_EQ(mid.a, 1.0f);
    // Alpha follows its own keys, and keys set again replace the old ones whole.
    const GradientColorKey white[] = {{Color::White(), 0}};
    const GradientAlphaKey fading[] = {{1.0f, 0}, {0.0f, 1}}, steady[] = {{0.4f, 0}, {0.4f, 1}},
                           late[] = {{0.4f, 0}, {0.4f, 0.5f}, {0.0f, 1}};
    g.SetKeys(white, fading);
    EXPECT_NEAR(g.Evaluate(0.25f).a, 0.75f, 1e-6);
    g.SetKeys(white, steady);
    EXPECT_EQ(g.Evaluate(0.3f).a, 0.4f);
    g.SetKeys(white, late);
    EXPECT_EQ(g.Evaluate(0.3f).a, 0.4f);
    EXPECT_NEAR(g.Evaluate(0.75f).a, 0.2f, 1e-6);
}

// Gradients read from files put an alpha key at every colour key: each sample blends colour
// and alpha in one segment, exactly a + (b - a) * u of its two keys; a time at a key blends the
// segment that ends there, and past two keys at one time the later one starts the next.
TEST(Math, GradientBlendsColourAndAlphaKeysAtTheSameTimesInOneSegment) {
    const GradientColorKey colors[] = {{Color(1, 0, 0.5f), 0.0f}, {Color(0, 1, 0.25f), 0.4f},
                                       {Color(0.5f, 0.5f, 1), 0.4f}, {Color(0.1f, 0.3f, 0.7f), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.6f, 0.4f}, {0.2f, 0.4f}, {0.1f, 1.0f}};
    const Gradient g(colors, alphas);
    auto key = [&](std::size_t k) { Color c = colors[k].color; c.a = alphas[k].alpha; return c; };
    auto blend = [&](std::size_t k, float t) {   // keys k and k + 1
        const float u = (t - colors[k].time) / (colors[k + 1].time - colors[k].time);
        const Color a = key(k), b = key(k + 1);
        return Color(a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u);
    };
    struct Case { float t; Color want; };
    for (Case c : {Case{-1, key(0)}, Case{0, key(0)}, Case{0.3f, blend(0, 0.3f)}, Case{0.4f, blend(0, 0.4f)},
                   Case{0.7f, blend(2, 0.7f)}, Case{1, key(3)}, Case{2, key(3)}, Case{NAN, key(3)}})
        EXPECT_EQ(g.Evaluate(c.t), c.want) << c.t;
}

// Gradients keep their keys inline: up to the limit every key is kept in time order (equal
// times in the order given); past it the latest keys are dropped and the call says so.
TEST(Math, GradientKeepsItsKeysSortedUpToTheLimit) {
    struct Case { std::size_t count; bool kept; };
    for (Case c : {Case{1, true}, Case{Gradient::kMaxKeys, true}, Case{Gradient::kMaxKeys + 3, false}}) {
        std::vector<GradientColorKey> colors;
        std::vector<GradientAlphaKey> alphas;
        for (std::size_t i = 0; i < c.count; ++i) {   // given latest first, two keys per time
            const float t = float((c.count - 1 - i) / 2) * 0.1f;
            colors.push_back({Color(float(i) / 16, 0, 0), t});
            alphas.push_back({float(i) / 16, t});
        }
        Gradient g;
        EXPECT_EQ(g.SetKeys(colors, alphas), c.kept) << c.count;
        ASSERT_EQ(g.colorKeys().size(), std::min(c.count, Gradient::kMaxKeys));
        ASSERT_EQ(g.alphaKeys().size(), g.colorKeys().size());
        for (std::size_t i = 1; i < g.colorKeys().size(); ++i) {
            const auto& a = g.colorKeys()[i - 1];
            const auto& b = g.colorKeys()[i];
            EXPECT_TRUE(a.time < b.time || (a.time == b.time && a.color.r < b.color.r)) << c.count << " key " << i;
        }
        EXPECT_EQ(g.colorKeys().front().time, 0.0f);
        Gradient copy = g;
        EXPECT_EQ(copy, g);
    }
    Gradient none;
    none.SetKeys({}, {});
    EXPECT_EQ(none.Evaluate(0.5f), Color::White());
}

TEST(Math, RandomRangesAndSeeding) {
    Random::Seed(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        sawMaxMinusOne |= v == 2;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    Random::Seed(7);
    uint32_t a = Random::NextU32();
    Random::Seed(7);
    EXPECT_EQ(a, Random::NextU32());
}

TEST(Math, FourLaneTestsLookAtEveryLane) {
    // Each lane alone false (or alone differing) must decide the answer.
    for (int lane = 0; lane < 4; ++lane) {
        Int4 m{-1, -1, -1, -1};
        EXPECT_TRUE(AllTrue(m));
        m[lane] = 0;
        EXPECT_FALSE(AllTrue(m)) << lane;
        Float4 a{1, 2, 3, 0}, b = a;
        EXPECT_TRUE(NoBits(BitDiff(a, b)));
        b[lane] = lane == 3 ? -0.0f : -a[lane];   // a sign bit only: -0 differs from +0
        EXPECT_FALSE(NoBits(BitDiff(a, b))) << lane;
    }
}
