// The level end as the player sees it in the real level scene: past the finish the racers
// lose control, slow down at the beach, turn to the finish pose, and the level ends once,
// 1 second after the first arrival; the end panels say which level it was.
#include "race/BeachReachTrigger.h"
#include "race/CharacterDisableControlTrigger.h"
#include "race/LevelEnds.h"
#include "platform/render/Animator.h"
#include "racers/Ancor.h"
#include "racers/AnimatorEvent.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

using LevelEnd = GameTest;

constexpr float kFinishX = 1000;

Animator& ModelAnimator(const char* model) { return *FindObjectByName(model)->GetComponent<Animator>(); }
float BeachFrontX() {
    GameObject* beach = FindObjectByName("Beach");
    const Bounds b = beach->GetComponent<BoxCollider>()->WorldBounds();
    return b.min.x;
}

TEST_F(LevelEnd, PastTheFinishControlGoesTheBeachSlowsAndTheLevelEndsOneSecondAfterTheFirstArrival) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    Place(kFinishX - 2, kFinishX - 40, kFinishX);   // the player just before the line, the rival back
    s.loop.SetPointer(false);
    Step();   // the beach follows the finish it is anchored to
    const float controlX = FindObjectByName("ControlTrigger")->transform.position().x;
    const float beachX = BeachFrontX();
    ASSERT_GT(controlX, kFinishX);
    ASSERT_GT(beachX, controlX);

    // Crossed at race speed, and still steering until the control trigger.
    Player()._characterSpeed = 130;
    ASSERT_TRUE(s.loop.RunUntil([&] { return Level().gameOver; }, 3));
    const double crossed = Time::Now();
    EXPECT_TRUE(*Level().playerIsWin);
    EXPECT_FALSE(Player().endLevel);
    ASSERT_TRUE(s.loop.RunUntil([&] { return Player().Player->transform.position().x > controlX + 3; }, 3));
    EXPECT_TRUE(Player().endLevel);
    EXPECT_TRUE(Rival().endLevel);
    EXPECT_TRUE(Player().InputController->gameOver);
    EXPECT_EQ(FindObjectByName("Player1Model")->GetComponent<AnimatorEvent>()->enabled(), true) << "no finish yet";

    // The beach: the first arrival slows down and turns to the finish pose.
    ASSERT_TRUE(s.loop.RunUntil([&] { return Player().MinCharacterSpeed() == 0 || Rival().MinCharacterSpeed() == 0; }, 8));
    const double arrival = Time::Now();
    const bool playerFirst = Player().MinCharacterSpeed() == 0;
    PlayerController& first = playerFirst ? static_cast<PlayerController&>(Player()) : Rival();
    EXPECT_GT(first.Player->transform.position().x, beachX - 3);
    EXPECT_LT(arrival - crossed, 8) << "the beach comes well within the 10 seconds";
    float slowest = first._characterSpeed;
    for (int i = 0; i < 12; ++i) {
        Step();
        slowest = std::min(slowest, first._characterSpeed);
    }
    EXPECT_LT(slowest, 2.0f) << "eased down toward the new floor of 0";
    const char* model = playerFirst ? "Player1Model" : "RivalModel";
    EXPECT_EQ(ModelAnimator(model).CurrentState(), "Finish");
    EXPECT_NEAR(std::abs(Quaternion::Dot(FindObjectByName(model)->transform.rotation(), Quaternion::Euler(0, 90, 0))), 1.0f, 1e-2f)
        << "turned to face along the course's side";

    // One second after the first arrival, once.
    s.loop.RunUntil([&] { return Time::Now() - arrival > 0.95; }, 2);
    EXPECT_FALSE(Level().outcomeApplied());
    s.loop.RunUntil([&] { return Time::Now() - arrival > 1.05; }, 2);
    EXPECT_TRUE(Level().outcomeApplied());
    EXPECT_TRUE(WinShown());
    RunFor(11);   // the 10-second route was stopped, and a later arrival changes nothing
    EXPECT_EQ(analytics.Count("level_completed"), 1);
    EXPECT_EQ(GameStats::CurrentLvl(), 1);
}

TEST_F(LevelEnd, ABeachReachedAfterTheTenSecondOutcomeDoesNotEndTheLevelAgain) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    // A beach too far to reach within the 10 seconds.
    Ancor& anchor = *FindObjectByName("Beach")->GetComponent<Ancor>();
    anchor.Delta.x += 5000;
    DecideNow(false);   // the rival first: a loss 10 s later
    RunFor(10.1f);
    ASSERT_TRUE(LoseShown());
    ASSERT_EQ(analytics.Count("level_failed"), 1);
    // Both racers onto the beach now: they slow and pose, the level does not end twice.
    const float beachX = BeachFrontX();
    Place(beachX + 4, beachX + 6, kFinishX);
    Step();
    RunFor(1.5f);
    EXPECT_EQ(Player().MinCharacterSpeed(), 0);
    EXPECT_EQ(ModelAnimator("RivalModel").CurrentState(), "Finish");
    EXPECT_EQ(analytics.Count("level_failed"), 1);
    EXPECT_EQ(analytics.Count("level_completed"), 0);
    EXPECT_TRUE(LoseShown());
    EXPECT_FALSE(WinShown());
}

TEST_F(LevelEnd, TheControlTriggerWorksOnceAndIsUsedUpWhenNobodyHasCrossedYet) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    auto* control = FindObjectByName("ControlTrigger")->GetComponent<CharacterDisableControlTrigger>();
    // Teleported from before the line straight into the trigger: the trigger fires in the
    // physics step, before the controller has seen the crossing in its frame.
    Place(kFinishX - 10, kFinishX - 40, kFinishX);
    Step();
    const float controlX = FindObjectByName("ControlTrigger")->transform.position().x;
    Player().Player->transform.SetLocalPosition({controlX, Player().Player->transform.localPosition().y, Player().Player->transform.localPosition().z});
    Step();
    EXPECT_TRUE(control->isInvoked);
    EXPECT_TRUE(Level().gameOver);
    EXPECT_FALSE(Player().endLevel) << "used up without effect";
    Rival().Player->transform.SetLocalPosition({controlX, Rival().Player->transform.localPosition().y, Rival().Player->transform.localPosition().z});
    RunFor(0.2f);
    EXPECT_FALSE(Rival().endLevel) << "a second contact does not count";
}

// Only racers (objects tagged "Player") take control away or end the level at the beach:
// flotsam of any other tag drifting through either trigger changes nothing.
TEST_F(LevelEnd, OnlyRacersSetOffTheControlTriggerAndTheBeach) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    DecideNow(true);
    Place(kFinishX - 500, kFinishX - 505, kFinishX);   // the racers well away from both triggers
    auto* control = FindObjectByName("ControlTrigger")->GetComponent<CharacterDisableControlTrigger>();
    auto* beach = FindObjectByName("Beach")->GetComponent<BeachReachTrigger>();
    const float controlX = FindObjectByName("ControlTrigger")->transform.position().x;
    Scene& scene = s.runtime.scene;
    auto drift = [&](const char* tag, float x) -> GameObject& {
        GameObject& o = scene.CreateObject(std::string("Drift") + tag);
        o.tag = tag;
        o.AddComponent<BoxCollider>().SetSize({2, 60, 60});
        o.transform.SetLocalPosition({x, 0, 0});
        return o;
    };
    for (const char* tag : {"", "Obstacle", "Coin", "Cleaner"}) {
        drift(tag, controlX);
        drift(tag, BeachFrontX() + 2);
    }
    RunFor(1.5f);
    EXPECT_FALSE(control->isInvoked);
    EXPECT_FALSE(Player().endLevel);
    EXPECT_FALSE(beach->isInvoked);
    EXPECT_FALSE(Level().outcomeApplied()) << "the beach did not end the level";

    drift("Player", controlX);
    RunFor(0.1f);
    EXPECT_TRUE(control->isInvoked);
    EXPECT_TRUE(Player().endLevel);
    drift("Player", BeachFrontX() + 2);
    RunFor(1.1f);
    EXPECT_TRUE(beach->isInvoked);
    EXPECT_TRUE(Level().outcomeApplied());
}

TEST_F(LevelEnd, TheEndPanelCaptionNamesTheLevelJustPlayed) {
    struct Case { int storedLevel; bool win; const char* caption; };
    const Case cases[] = {{4, true, "LEVEL 5"}, {4, false, "LEVEL 5"}, {0, true, "LEVEL 1"}, {0, false, "LEVEL 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.storedLevel << (c.win ? " win" : " loss"));
        store.SetInt("Level", c.storedLevel);
        Begin();
        Text* caption = nullptr;
        for (GameObject* panel : {Level().WinPanel.Get(), Level().LosePanel.Get()}) {
            Text* t = panel->GetComponentInChildren<LevelEnds>(true)->GetComponent<Text>();
            EXPECT_EQ(t->text, "LEVEL") << "not written before the panel is shown";
            if (panel == (c.win ? Level().WinPanel.Get() : Level().LosePanel.Get())) caption = t;
        }
        DecideNow(c.win);
        Level().InvokeEndGameInstantly();
        Step();
        EXPECT_EQ(caption->text, c.caption);
        FreshProcess();
        store.DeleteAll();
    }
}

}  // namespace
}  // namespace swell::test
