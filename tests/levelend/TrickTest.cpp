// Tricks in the real level scene: a trick gate starts a random trick unless the surfer hit an
// obstacle less than a second ago; the clips lift and turn the surfer, and the board and the
// model come back to rest; the finish turns the surfer and eases the board to its pose.
#include <set>

#include "platform/render/Animator.h"
#include "racers/AnimatorEvent.h"
#include "racers/Character.h"
#include "racers/InvokeTricksTrigger.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

using Tricks = GameTest;

bool InTrick(const Animator& a) {
    return a.CurrentState() == "Spin" || a.CurrentState() == "Flip" || a.CurrentState() == "Grab";
}

struct Surfer {
    Transform& model;
    Animator& animator;
    AnimatorEvent& tricks;
    Character& character;
    static Surfer Of(const char* racer) {
        GameObject& model = *FindObjectByName(std::string(racer) + "Model");
        return {model.transform, *model.GetComponent<Animator>(), *model.GetComponent<AnimatorEvent>(),
                *FindObjectByName(racer)->GetComponent<Character>()};
    }
};

// Hits an obstacle that stands where the surfer is.
void HitObstacle(Character& character) {
    GameObject& rock = FindObjectByName("Input")->scene().CreateObject("TestRock");
    rock.tag = "Obstacle";
    character.OnObstacle(rock);
}

TEST_F(Tricks, AGateWithinOneSecondOfAnObstacleHitStartsNoTrick) {
    struct Case { int framesAfterHit; bool trick; };
    // 1 s is 60 frames: both sides of the boundary.
    for (const Case c : {Case{20, false}, Case{58, false}, Case{62, true}, Case{120, true}}) {
        SCOPED_TRACE(testing::Message() << c.framesAfterHit << " frames after the hit");
        GameSession& s = Begin();
        ASSERT_TRUE(s.TapObject("StartButton"));
        Surfer surfer = Surfer::Of("Player1");
        const float gateX = FindObjectByName("TrickGate0")->transform.position().x;
        RunFor(0.5f);
        HitObstacle(surfer.character);
        s.loop.Run(c.framesAfterHit - 1);
        Place(gateX, gateX - 20, 5000);   // the rider's volume inside the gate in the next step
        Step();
        Step();
        EXPECT_EQ(InTrick(surfer.animator), c.trick) << surfer.animator.CurrentState();
        FreshProcess();
    }
}

TEST_F(Tricks, ATrickLiftsTheSurferAndEverythingComesBackToRest) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    RunFor(1.5f);
    Surfer surfer = Surfer::Of("Player1");
    Transform& board = *surfer.tricks.Board();
    ASSERT_EQ(board.parent(), surfer.tricks.ReqBoardParent());
    const Vector3 boardRest = board.localPosition();
    const Quaternion boardRestRotation = board.localRotation();
    std::set<std::string> seen;
    for (int trick = 0; trick < 12 && seen.size() < 3; ++trick) {
        Place(-500, -520, 5000);   // behind the start: nothing to hit, nothing to refuse a trick
        surfer.tricks.InvokeTrick();
        Step();
        ASSERT_TRUE(InTrick(surfer.animator));
        const std::string name = surfer.animator.CurrentState();
        seen.insert(name);
        float highest = 0;
        while (InTrick(surfer.animator)) {
            highest = std::max(highest, surfer.model.localPosition().y);
            Step();
        }
        EXPECT_GT(highest, 4) << name << ": in the air";
        RunFor(0.4f);   // the rest-pose easing takes about a quarter second
        SCOPED_TRACE(name);
        EXPECT_EQ(surfer.animator.CurrentState(), "Idle");
        EXPECT_LT(Vector3::Distance(surfer.model.localPosition(), Vector3::Zero()), 1e-4f);
        EXPECT_NEAR(std::abs(Quaternion::Dot(surfer.model.localRotation(), Quaternion::Identity())), 1, 1e-5f);
        EXPECT_EQ(board.parent(), surfer.tricks.ReqBoardParent());
        EXPECT_LT(Vector3::Distance(board.localPosition(), boardRest), 1e-3f);
        EXPECT_NEAR(std::abs(Quaternion::Dot(board.localRotation(), boardRestRotation)), 1, 1e-4f);
    }
    EXPECT_EQ(seen.size(), 3u) << "three different tricks";
}

TEST_F(Tricks, TheRestEasingTakesFifteenStepsAndEndsOnTheSixteenthAndRestartsFromWhereItWas) {
    GameSession& s = Begin();
    Surfer surfer = Surfer::Of("Player1");
    surfer.model.SetLocalPosition({0, 4, 0});
    surfer.tricks.OnResetTransform();
    const AnimatorEvent::Easing& e = surfer.tricks.RestEasing();
    EXPECT_EQ(e.steps, 1) << "the first step at once";
    s.loop.Run(14);
    EXPECT_EQ(e.steps, 15);
    EXPECT_TRUE(e.running);
    Step();
    EXPECT_EQ(e.steps, 16);
    EXPECT_FALSE(e.running);
    EXPECT_EQ(surfer.model.localPosition().y, 0);

    // A second call halfway starts again from the pose reached so far.
    surfer.model.SetLocalPosition({0, 4, 0});
    surfer.tricks.OnResetTransform();
    s.loop.Run(7);
    const float halfway = surfer.model.localPosition().y;
    surfer.tricks.OnResetTransform();
    EXPECT_FLOAT_EQ(e.startPosition.y, halfway);
    EXPECT_EQ(e.steps, 1);
}

TEST_F(Tricks, TheFinishTurnsAndLiftsTheSurferAndEasesTheBoardToItsPose) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    RunFor(1.5f);
    Surfer surfer = Surfer::Of("Rival");
    surfer.tricks.InvokeTrick();
    Step();
    ASSERT_TRUE(InTrick(surfer.animator));
    surfer.tricks.OnResetTransform();   // an easing under way must not undo the finish pose
    const float liftedFrom = surfer.model.position().y;
    surfer.tricks.InvokeFinish();
    EXPECT_FALSE(surfer.tricks.enabled());
    EXPECT_NEAR(surfer.model.position().y, liftedFrom + 2, 1e-4f);
    RunFor(0.5f);
    EXPECT_EQ(surfer.animator.CurrentState(), "Finish");
    EXPECT_NEAR(std::abs(Quaternion::Dot(surfer.model.rotation(), Quaternion::Euler(0, 90, 0))), 1, 1e-2f);
    Transform& board = *surfer.tricks.Board();
    EXPECT_EQ(board.parent(), surfer.tricks.ReqBoardParent());
    EXPECT_LT(Vector3::Distance(board.localPosition(), {-0.649f, 0.5f, 0.611f}), 1e-5f);
    EXPECT_NEAR(std::abs(Quaternion::Dot(board.localRotation(), Quaternion::Euler(0, 45, 0))), 1, 1e-5f);
}

TEST_F(Tricks, AGateIgnoresWhatIsNotARacerAndFindsTheTricksOnTheFirstChild) {
    Begin();
    RunFor(1);   // no hit yet: the time since one is the clock itself
    Scene& scene = *Scene::Current();
    auto& gate = *FindObjectByName("TrickGate0")->GetComponent<InvokeTricksTrigger>();
    GameObject& lonely = scene.CreateObject("Lonely");
    lonely.tag = "Player";
    auto& volume = lonely.AddComponent<BoxCollider>();
    gate.OnTriggerEnter(volume);   // tagged, no tricks, no child: nobody does a trick
    Surfer surfer = Surfer::Of("Player1");
    EXPECT_FALSE(surfer.animator.IsTriggerSet("IsJump"));
    EXPECT_FALSE(Surfer::Of("Rival").animator.IsTriggerSet("IsJump"));
    auto& riderVolume = *surfer.model.parent()->gameObject().GetComponent<BoxCollider>();
    surfer.model.parent()->gameObject().tag = "Untagged";
    gate.OnTriggerEnter(riderVolume);
    EXPECT_FALSE(surfer.animator.IsTriggerSet("IsJump"));
    surfer.model.parent()->gameObject().tag = "Player";
    gate.OnTriggerEnter(riderVolume);
    EXPECT_TRUE(surfer.animator.IsTriggerSet("IsJump"));
}

}  // namespace
}  // namespace swell::test
