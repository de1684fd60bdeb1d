// A level plays the same at any frame time a phone may have: the racers meet the control
// trigger and the beach, and the level ends from the beach, never through the 10-second wait
// after the finish.
#include "platform/core/Time.h"
#include "race/BeachReachTrigger.h"
#include "race/CharacterDisableControlTrigger.h"
#include "scene/CoinArc.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

using FrameTime = GameTest;

TEST_F(FrameTime, EveryFrameTimeEndsTheLevelFromTheBeach) {
    for (float dt : {1.0f / 120, 1.0f / 60, 1.0f / 30, 0.1f, 0.2f, 1.0f / 3}) {
        FreshProcess();
        session = std::make_unique<GameSession>(dt);
        ASSERT_TRUE(session->WaitForLevel());
        auto* beach = Object("Beach").GetComponent<BeachReachTrigger>();
        auto* control = Object("ControlTrigger").GetComponent<CharacterDisableControlTrigger>();
        ASSERT_TRUE(beach && control);
        SurferBot bot(3);
        const double before = Time::Now();
        const LevelResult r = session->PlayLevel(bot);
        const double afterCrossing = Time::Now() - before - r.seconds;
        ASSERT_TRUE(r.finished) << "frame time " << dt;
        EXPECT_TRUE(control->isInvoked) << "frame time " << dt;
        EXPECT_TRUE(beach->isInvoked) << "frame time " << dt;
        // The beach ends the level 1 s after the first arrival, a few seconds past the finish.
        EXPECT_LT(afterCrossing, 9.0) << "frame time " << dt;
    }
}

// A surfer carried through a coin arc by one long frame still collects every coin on its
// path: the arc hides its coins only after a physics step has seen the surfer past.
TEST(FrameTimeArc, ALongFrameThroughAnArcCollectsItsCoins) {
    struct Surfer : Behaviour<Surfer> {
        int coins = 0;
        void OnUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3{250 * Time::DeltaTime(), 0, 0}); }
        void OnTriggerEnter(Collider& o) override { coins += o.gameObject().CompareTag("Coin"); }
    };
    for (float dt : {1.0f / 60, 0.2f, 1.0f / 3}) {
        Runtime rt;
        GameObject& coin = rt.scene.CreateTemplate("Coin");
        coin.tag = "Coin";
        coin.AddComponent<SphereCollider>().SetRadius(1.44f);
        GameObject& arcObject = rt.scene.CreateObject("CoinArc");
        arcObject.transform.SetLocalPosition({40, 0, 0});
        rt.scene.BeginBuild();
        auto& arc = arcObject.AddComponent<CoinArc>();
        arc.coinTemplate = coin;
        for (int i = 0; i < 5; ++i) arc.slots.push_back({float(i) * 6 - 12, 2, 0});
        rt.scene.EndBuild();
        GameObject& player = rt.scene.CreateObject("Player1");
        auto& box = player.AddComponent<BoxCollider>();
        box.SetSize({3, 4, 3});
        box.SetCenter({0, 2, 0});
        auto& surfer = player.AddComponent<Surfer>();
        for (int i = 0; i < 200 && player.transform.localPosition().x < 200; ++i) rt.scene.Frame(dt);
        EXPECT_EQ(surfer.coins, 5) << "frame time " << dt;
        EXPECT_TRUE(arc.passed()) << "frame time " << dt;
    }
}

}  // namespace
}  // namespace swell::test
