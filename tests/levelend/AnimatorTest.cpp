// The animator's state machine and the surfers' controller asset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "scene/AnimationAssets.h"
#include "scene/LevelAssets.h"

namespace swell::test {
namespace {

// Records the animation events it is sent, with the node's height at that moment.
class EventLog final : public Behaviour<EventLog> {
public:
    // Borrowed pointer to a list the test owns. It has to be set before the first event arrives,
    // since the handler uses it without a null check.
    std::vector<std::pair<std::string, float>>* events = nullptr;
    // May stay empty; the height is then recorded as 0.
    Ref<Transform> watched;
    void OnAnimationEvent(std::string_view f) override {
        // The name comes in as a view, so it is copied into a string that can outlive the call.
        events->push_back({std::string(f), watched ? watched->localPosition().y : 0});
    }
};

// The rotation is in Euler degrees and defaults to zero, so position tracks can leave it out.
Keyframe Key(float t, Vector3 p, Vector3 r = {}) { return {t, p, r}; }

// Builds Idle with two ways out on the same trigger: index 0 leads to Jump and index 1 to Other.
// Both go back to Idle through their exit state, while Finish loops and has none.
std::shared_ptr<AnimatorController> TwoTricks() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    c->parameters = {{"Animation_Index", false, 0}, {"IsJump", true, 0}, {"Finish", true, 0}};
    c->states.push_back({"Idle", {"Idle", 1, true, {}, {}}, ""});
    // Jump: the node rises 4 in 0.5 s and comes down again; additive on the part.
    ClipTrack lift{"", true, false, false, {Key(0, {0, 0, 0}), Key(0.5f, {0, 4, 0}), Key(1, {0, 0, 0})}};
    // The three flags are position, rotation and additive. Here all are on, so the keys are
    // offsets from the built pose: a key of x 1 on a node built at (0, 2, 0) gives (1, 2, 0).
    ClipTrack part{"Part", true, true, true, {Key(0, {0, 0, 0}), Key(1, {1, 0, 0}, {0, 90, 0})}};
    c->states.push_back({"Jump", {"Jump", 1, false, {lift, part}, {{0.5f, "Top"}, {1, "End"}}}, "Idle"});
    c->states.push_back({"Other", {"Other", 1, false, {}, {}}, "Idle"});
    c->states.push_back({"Finish", {"Finish", 1, true, {}, {}}, ""});
    // The first name is the state a transition leaves, and an empty one stands for any state. All
    // conditions of an entry must hold together.
    c->transitions = {{"Idle", "Jump", {{"IsJump", true, 0}, {"Animation_Index", false, 0}}},
                      {"Idle", "Other", {{"IsJump", true, 0}, {"Animation_Index", false, 1}}},
                      {"", "Finish", {{"Finish", true, 0}}}};
    return c;
}

// The runtime is declared before the loop because the loop is constructed from it.
struct AnimatorWorld {
    Runtime rt;
    HeadlessLoop loop{rt, 0.125f};   // exact in binary: clip times land on frames
    std::vector<std::pair<std::string, float>> events;
    Ref<Animator> animator;
    Ref<Transform> node, part;
    explicit AnimatorWorld(std::shared_ptr<const AnimatorController> c) {
        GameObject& model = rt.scene.CreateObject("Model");
        GameObject& p = rt.scene.CreateObject("Part", &model);
        p.transform.SetLocalPosition({0, 2, 0});   // its built pose: additive keys start here
        // The controller and the log's pointers are filled in before EndBuild, so both components
        // are complete when the build closes.
        rt.scene.BeginBuild();
        auto& a = model.AddComponent<Animator>();
        a.controller = std::move(c);
        auto& log = model.AddComponent<EventLog>();
        log.events = &events;
        log.watched = model.transform;
        rt.scene.EndBuild();
        animator = a;
        node = model.transform;
        part = p.transform;
        // One frame up front, so each test begins with the animator already in its default state.
        loop.Step();
    }
};

TEST(AnimatorStateMachine, AJumpTriggerPlaysTheClipChosenByTheIndexAndGoesBackToIdle) {
    AnimatorWorld w(TwoTricks());
    EXPECT_EQ(w.animator->CurrentState(), "Idle");
    w.animator->SetInteger("Animation_Index", 0);
    w.animator->SetTrigger("IsJump");
    // The frame that takes the transition also plays the clip's first 0.125 s, so three more
    // frames reach 4 * 0.125 = 0.5 s.
    w.loop.Step();
    EXPECT_EQ(w.animator->CurrentState(), "Jump");
    EXPECT_FALSE(w.animator->IsTriggerSet("IsJump")) << "used up by its transition";
    w.loop.Run(3);   // 0.5 s into the clip
    EXPECT_NEAR(w.node->localPosition().y, 4, 1e-4f);
    EXPECT_NEAR(w.part->localPosition().y, 2, 1e-4f) << "additive: from its built pose";
    EXPECT_NEAR(w.part->localPosition().x, 0.5f, 1e-4f);
    ASSERT_EQ(w.events.size(), 1u);
    EXPECT_EQ(w.events[0].first, "Top");
    // 4 is the peak key. Had the event been sent before the pose was written, the log would hold
    // the lower height of the frame before.
    EXPECT_NEAR(w.events[0].second, 4, 1e-4f) << "an event sees the pose of its moment";
    // Four more frames take the clip from 0.5 s to its full 1 s, where the End event and the exit
    // to Idle fall together.
    w.loop.Run(4);
    ASSERT_EQ(w.events.size(), 2u);
    EXPECT_EQ(w.events[1].first, "End");
    EXPECT_EQ(w.animator->CurrentState(), "Idle");
    EXPECT_NEAR(w.part->localPosition().x, 1, 1e-4f) << "Idle has no track on it: the last pose stays";

    w.animator->SetInteger("Animation_Index", 1);
    w.animator->SetTrigger("IsJump");
    w.loop.Step();
    EXPECT_EQ(w.animator->CurrentState(), "Other");
    // A trigger no transition takes stays set, and Finish comes from any state.
    w.animator->SetInteger("Animation_Index", 7);
    // The state is Other by now, and both IsJump transitions leave from Idle and want index 0 or
    // 1, so nothing can use this trigger up.
    w.animator->SetTrigger("IsJump");
    w.animator->SetTrigger("Finish");
    w.loop.Step();
    EXPECT_EQ(w.animator->CurrentState(), "Finish");
    EXPECT_TRUE(w.animator->IsTriggerSet("IsJump"));
}

TEST(AnimatorStateMachine, ATrackWritesOnlyItsChannels) {
    AnimatorWorld w(TwoTricks());
    w.node->SetLocalRotation(Quaternion::Euler(0, 0, 30));   // as a racer's pose would be
    w.animator->SetTrigger("IsJump");
    w.loop.Run(3);
    // Three frames are 0.375 s, still on the way up. Without this check an unchanged rotation
    // could just mean that no clip was playing.
    EXPECT_GT(w.node->localPosition().y, 0);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
    // hence the absolute value.
    EXPECT_NEAR(std::abs(Quaternion::Dot(w.node->localRotation(), Quaternion::Euler(0, 0, 30))), 1, 1e-6f)
        << "a position track leaves the rotation alone";
}

TEST(AnimatorStateMachine, ARotationTrackTurnsThroughEachPairOfKeysAndAgainAfterALoop) {
    // Three keys, each a quarter turn on: a sample between the second pair must not use the
    // first pair's rotations, and a wrapped loop starts from the first pair again.
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Spin";
    ClipTrack spin{"Part", false, true, false, {Key(0, {}, {0, 0, 0}), Key(0.5f, {}, {0, 90, 0}), Key(1, {}, {0, 180, 0})}};
    c->states.push_back({"Spin", {"Spin", 1, true, {spin}, {}}, ""});
    AnimatorWorld w(c);
    int checked = 0;
    // The step sits in the loop header, so it also runs after a continue, and the pose left by the
    // constructor's frame is looked at first.
    for (int frame = 0; frame < 20; ++frame, w.loop.Step()) {
        const float t = w.animator->StateTime();
        // Exact comparison works because times are multiples of 0.125. At 0.75 s the sample is
        // halfway between the 90 and 180 degree keys, so 135; other eighths give -1 and are
        // skipped.
        const float degrees = t == 0.25f ? 45 : t == 0.5f ? 90 : t == 0.75f ? 135 : t == 0 ? 0 : -1;
        if (degrees < 0) continue;
        EXPECT_NEAR(std::abs(Quaternion::Dot(w.part->localRotation(), Quaternion::Euler(0, degrees, 0))), 1, 1e-5f)
            << "at " << t << " s into the clip";
        ++checked;
    }
    // Twenty frames cover 2.5 s of a 1 s loop and every second one falls on a quarter. The count
    // keeps the test from passing with nothing compared.
    EXPECT_GE(checked, 8) << "two loops sampled at the quarter keys";
}

TEST(SurferAnimations, TheShippedClipsLoadAndGiveThreeDistinctTricksAndAFinish) {
    MemoryLogSink log;
    Log::AddSink(&log);
    // Set before the controller is asked for and while the sink is attached, so errors from
    // loading end up in the log checked below.
    UseSurferAnimations(nullptr);
    std::shared_ptr<const AnimatorController> c = SurferAnimations();
    Log::RemoveSink(&log);
    for (const LogLine& l : log.lines) EXPECT_NE(l.kind, LogKind::Error) << l.text;
    ASSERT_TRUE(c->Find("Idle"));
    ASSERT_TRUE(c->Find("Finish"));
    std::vector<std::string> tricks;
    // Going by index puts the tricks in the order of Animation_Index. The match expects IsJump as
    // the first condition and the index as the second; a transition written the other way round is
    // not counted.
    for (int k = 0; k < 3; ++k)
        for (const AnimatorTransition& t : c->transitions)
            if (t.from == c->defaultState && t.conditions.size() == 2 && !t.conditions[1].isTrigger &&
                t.conditions[0].parameter == "IsJump" && t.conditions[1].parameter == "Animation_Index" &&
                t.conditions[1].equals == k)
                tricks.push_back(t.to);
    ASSERT_EQ(tricks.size(), 3u);
    std::vector<std::string> turns;   // how each trick turns the surfer's pivot at its middle
    for (const std::string& name : tricks) {
        const AnimatorState* s = c->Find(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->exitTo, c->defaultState);
        bool board = false, reset = false;
        for (const AnimationEventDef& e : s->clip.events) {
            board |= e.function == "OnChangeBoardParent";
            // The reset has to sit exactly on the clip's duration, while the board event may come
            // at any time.
            reset |= e.function == "OnResetTransform" && e.time == s->clip.duration;
        }
        EXPECT_TRUE(board && reset) << name << ": the board back, then the rest pose at the end";
        for (const ClipTrack& t : s->clip.tracks)
            if (t.node == "Pivot") {
                // Keeps, for each axis, the key angle furthest from zero with its sign: 0, -360,
                // 90 gives -360. Indexing from the address of x relies on x, y and z being
                // consecutive floats.
                Vector3 most{};
                for (const Keyframe& k : t.keys)
                    for (int a = 0; a < 3; ++a)
                        if (std::abs((&k.eulerDegrees.x)[a]) > std::abs((&most.x)[a])) (&most.x)[a] = (&k.eulerDegrees.x)[a];
                // Fractions are cut off, so tricks must differ by whole degrees on some axis to
                // count as distinct.
                turns.push_back(std::to_string(int(most.x)) + "," + std::to_string(int(most.y)) + "," + std::to_string(int(most.z)));
            }
    }
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_NE(turns[0], turns[1]);
    EXPECT_NE(turns[1], turns[2]);
    // Needed as well as the two checks above, which a sequence such as A, B, A would pass.
    EXPECT_NE(turns[0], turns[2]);
    UseSurferAnimations(nullptr);
}

TEST(SurferAnimations, ABadFileIsOneErrorLineAndStillSurfersWithTheSameStates) {
    struct Case { const char* what; const char* text; };
    // Each text fails at a different point: the syntax, a reference to a state that does not
    // exist, key times running from 1 back to 0, and a string where a number belongs.
    const Case cases[] = {
        {"not JSON", "{\"states\": ["},
        {"an unknown exit state", R"({"defaultState": "Idle", "states": [{"name": "Idle", "exitTo": "Nowhere"}]})"},
        {"keys out of order", R"({"defaultState": "Idle", "states": [{"name": "Idle", "tracks": [{"keys": [{"t": 1}, {"t": 0}]}]}]})"},
        {"a wrong type", R"({"defaultState": "Idle", "states": [{"name": "Idle", "duration": "long"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryLogSink log;
        Log::AddSink(&log);
        // The error is expected, so it is kept out of the test output.
        Log::RemoveSink(Log::StderrSink());
        auto controller = ParseAnimatorController(c.text, "animations.json");
        // Both sinks are put back before the first ASSERT. A failing ASSERT returns at once and
        // would leave the log pointing at a destroyed local sink.
        Log::RemoveSink(&log);
        Log::AddSink(Log::StderrSink());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].kind, LogKind::Error);
        EXPECT_NE(log.lines[0].text.find("animations.json"), std::string::npos);
        // Spin, Flip and Grab appear in none of the texts, so they can be found only if a complete
        // substitute controller is returned.
        for (const char* state : {"Idle", "Spin", "Flip", "Grab", "Finish"}) EXPECT_TRUE(controller->Find(state)) << state;
    }
}

}  // namespace
}  // namespace swell::test
