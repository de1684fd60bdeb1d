// The level's look as the player sees it in the real level scene: the wave drawn is the
// strip's hump smoothed, with the surfer standing on it and both ends under the sea; coins
// face the camera and keep their pick-up reach; the foam streams past and never runs out;
// the first level, and only it, teaches "HOLD TO RISE".
#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/HeightStripRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "racers/WaveRider.h"
#include "racers/WaveSurface.h"
#include "scene/FirstLevelHint.h"
#include "scene/SeaFoam.h"
#include "scene/WaveLook.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

using LevelLook = GameTest;

size_t ArgMax(std::span<const float> h) { return size_t(std::max_element(h.begin(), h.end()) - h.begin()); }
// The sharpest bend along a profile: the largest second difference.
float SharpestBend(std::span<const float> h, size_t from, size_t to) {
    float most = 0;
    for (size_t i = std::max<size_t>(from, 1); i + 1 < h.size() && i < to; ++i)
        most = std::max(most, std::fabs(h[i - 1] - 2 * h[i] + h[i + 1]));
    return most;
}

TEST_F(LevelLook, TheDrawnWaveIsTheRaisedHumpSmoothedWithTheSurferStandingOnIt) {
    GameSession& s = Begin();
    GameObject& strip = Object("Player1Columns");
    auto* drawn = strip.GetComponent<HeightStripRenderer>();
    auto* surface = strip.GetComponent<WaveSurface>();
    auto* look = strip.GetComponent<WaveLook>();
    ASSERT_TRUE(drawn && surface && look);

    // In the menu the strip is at rest: nothing new is handed to the renderer frame after frame.
    const uint32_t restVersion = drawn->version();
    RunFor(0.5f);
    EXPECT_EQ(drawn->version(), restVersion);

    ASSERT_TRUE(s.TapObject("StartButton"));
    s.loop.SetPointer(true);   // hold: the wave rises
    RunFor(1.5f);
    const auto raw = surface->Heights();
    const auto h = drawn->Heights();
    const size_t trail = size_t(look->trailColumns), centre = raw.size() / 2, rider = trail + centre;
    ASSERT_EQ(h.size(), raw.size() + trail + size_t(look->leadColumns));
    ASSERT_GT(raw[centre], 6.0f) << "held for 1.5 s, the hump is up";

    // The surfer stands on the drawn surface, at the top of the drawn hump.
    EXPECT_NEAR(h[rider], raw[centre], 1e-3f);
    const float riderY = FindObjectByName("Player1Rider")->transform.position().y;
    EXPECT_NEAR(riderY, strip.transform.position().y + h[rider], 1e-3f);
    EXPECT_LE(std::abs(int(ArgMax(h)) - int(rider)), 1);
    EXPECT_FLOAT_EQ(drawn->firstColumnX, surface->firstColumnX - float(trail) * surface->columnSpacing);

    // Rounded: the drawn crest bends far less sharply than the chain's peak.
    const float rawBend = SharpestBend(raw, centre - 3, centre + 4);
    const float drawnBend = SharpestBend(h, rider - 3, rider + 4);
    EXPECT_LT(drawnBend, rawBend * 0.6f) << "raw " << rawBend << ", drawn " << drawnBend;

    // Both ends dive under the sea.
    const float seaY = FindObjectByName("Sea")->transform.position().y;
    const float stripY = strip.transform.position().y;
    EXPECT_LT(stripY + h.front(), seaY);
    EXPECT_LT(stripY + h.back(), seaY);
}

TEST_F(LevelLook, CoinsFaceTheCameraAndKeepTheirReach) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    RunFor(1);
    Transform& cam = FindObjectByName("Main Camera")->transform;
    Vector3 forward = cam.forward();
    forward.y = 0;
    forward = forward.Normalized();
    GameObject* ring = FindObjectByName("CoinRing");
    ASSERT_NE(ring, nullptr);
    GameObject& coin = ring->transform.parent()->gameObject();
    // The rim's axis (its local y, laid flat) points along the camera's view.
    const Vector3 axis = ring->transform.rotation() * Vector3{0, 1, 0};
    EXPECT_GT(std::fabs(Vector3::Dot(axis, forward)), 0.99f);
    auto* reach = coin.GetComponent<SphereCollider>();
    ASSERT_NE(reach, nullptr);
    EXPECT_NEAR(reach->WorldRadius(), 1.44f, 1e-4f);
}

TEST_F(LevelLook, FoamStreamsPastTheSurferAndNeverRunsOut) {
    Begin();
    auto* foam = FindComponentInScene<SeaFoam>();
    ASSERT_NE(foam, nullptr);
    ASSERT_FALSE(foam->streaks.empty());
    // Down the whole course in steps of a few frames' run, then once in one long jump.
    Transform& player = Player().Player->transform;
    auto expectAround = [&](float x) {
        int ahead = 0;
        for (const Ref<Transform>& t : foam->streaks) {
            const float sx = t->position().x;
            EXPECT_GE(sx, x - foam->behindDistance) << "left behind, at " << x;
            EXPECT_LE(sx, x - foam->behindDistance + foam->loopLength) << "jumped too far, at " << x;
            ahead += sx > x;
        }
        EXPECT_GT(ahead, int(foam->streaks.size()) / 2) << "most of the foam lies ahead, where the camera looks";
    };
    for (float x = 0; x <= 3000; x += 40) {
        player.SetLocalPosition({x, player.localPosition().y, player.localPosition().z});
        Step();
    }
    expectAround(3000);
    player.SetLocalPosition({9000, player.localPosition().y, player.localPosition().z});
    Step();
    expectAround(9000);
}

TEST_F(LevelLook, OnlyTheFirstLevelTeachesHoldToRise) {
    struct Case {
        int level;
        const char* caption;
        bool hints;
    };
    for (const Case c : {Case{0, "HOLD TO RISE", true}, Case{3, "TAP TO START", false}}) {
        FreshProcess();
        GameStats::SetCurrentLvl(c.level);
        GameSession& s = Begin();
        GameObject& start = Object("StartButton");
        EXPECT_EQ(start.transform.Find("Caption")->gameObject().GetComponent<Text>()->text, c.caption) << c.level;
        EXPECT_EQ(start.transform.Find("Hand")->gameObject().activeSelf(), c.hints) << c.level;
        auto* teacher = FindComponentInScene<FirstLevelHint>();
        ASSERT_NE(teacher, nullptr);
        GameObject& hint = *teacher->playHint;
        EXPECT_FALSE(hint.activeSelf()) << "not over the menu";

        ASSERT_TRUE(s.TapObject("StartButton"));
        s.loop.SetPointer(false);
        RunFor(1);
        EXPECT_EQ(hint.activeSelf(), c.hints) << c.level << ": shown until the player holds";
        s.loop.SetPointer(true);
        RunFor(0.5f);
        EXPECT_EQ(hint.activeSelf(), c.hints) << c.level << ": a short hold is not yet enough";
        RunFor(0.5f);
        EXPECT_FALSE(hint.activeSelf()) << c.level << ": learnt";
        s.loop.SetPointer(false);
        RunFor(1);
        EXPECT_FALSE(hint.activeSelf()) << c.level << ": and gone for good";
    }
}

}  // namespace
}  // namespace swell::test
