#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/SweptVolume.h"

using namespace swell;

namespace {
Bounds Ball(Vector3 c, float r) { return {c - Vector3{r, r, r}, c + Vector3{r, r, r}}; }

struct Case {
    const char* what;
    VolumePath a, b;
    bool meets;
    float enter, exit;
};

// Each case, either way round.
template <size_t N>
void ExpectMeetings(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            float enter = -1, exit = -1;
            const bool met = swapped ? VolumesMeet(c.b, c.a, enter, exit) : VolumesMeet(c.a, c.b, enter, exit);
            ASSERT_EQ(met, c.meets) << c.what << (swapped ? ", swapped" : "");
            if (!met) continue;
            EXPECT_NEAR(enter, c.enter, 1e-5f) << c.what;
            EXPECT_NEAR(exit, c.exit, 1e-5f) << c.what;
        }
    }
}
}  // namespace

// A sphere's meeting is where the sphere itself meets, not its bounds: through a face, past a
// box's edge within reach and out of it, head-on into another sphere, grazing one, and touching
// only as the step ends.
TEST(SweptVolumes, ASphereMeetsWhereItsSurfaceDoes) {
    const Bounds box{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const Bounds edgeNear{{-1, 0.6f, 0.6f}, {1, 3, 3}}, edgeFar{{-1, 0.75f, 0.75f}, {1, 3, 3}};
    const float reach = std::sqrt(1 - 2 * 0.6f * 0.6f);   // x gap at which the edge is 1 away
    const VolumePath sweep{Ball({-5, 0, 0}, 1), Ball({5, 0, 0}, 1), true};
    const Case cases[] = {
        {"through a face", sweep, {box, box, false}, true, 0.35f, 0.65f},
        {"past an edge within reach", sweep, {edgeNear, edgeNear, false}, true, (5 - 1 - reach) / 10, (5 + 1 + reach) / 10},
        {"past an edge out of reach (bounds overlap)", sweep, {edgeFar, edgeFar, false}, false, 0, 0},
        {"head-on into a sphere", sweep, {Ball({1, 0, 0}, 1), Ball({1, 0, 0}, 1), true}, true, 0.4f, 0.8f},
        {"grazing a sphere (touching counts)", {Ball({-5, 2, 0}, 1), Ball({5, 2, 0}, 1), true}, {Ball({}, 1), Ball({}, 1), true}, true, 0.5f, 0.5f},
        {"touching as the step ends", {Ball({-5, 0, 0}, 1), Ball({-1.5f, 0, 0}, 1), true}, {box, box, false}, true, 1, 1},
    };
    ExpectMeetings(cases);
}

// Two boxes meet only while they overlap on every axis at once: a pair that moves side by side
// with a gap on one axis never meets, though the volumes they sweep overlap on all three.
TEST(SweptVolumes, TwoBoxesMeetOnlyWhileEveryAxisOverlaps) {
    auto box = [](Vector3 c) { return Bounds{c - Vector3{0.5f, 0.5f, 0.5f}, c + Vector3{0.5f, 0.5f, 0.5f}}; };
    const Case cases[] = {
        {"through a still box", {box({-4.5f, 0, 0}), box({4.5f, 0, 0})}, {box({}), box({})}, true, 3.5f / 9, 5.5f / 9},
        {"side by side with a gap", {box({0, 0, 0}), box({4, 3, 0})}, {box({0, 1.5f, 0}), box({4, 4.5f, 0})}, false, 0, 0},
        {"overtaking in the same lane", {box({0, 0, 0}), box({8, 0, 0})}, {box({3, 0, 0}), box({6, 0, 0})}, true, 0.4f, 0.8f},
    };
    ExpectMeetings(cases);
}
