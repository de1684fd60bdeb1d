// A level plays the same at any frame time a phone may have: the racers meet the control
// trigger and the beach, and the level ends from the beach, never through the 10-second wait
// after the finish.
#include "platform/core/Time.h"
#include "race/BeachReachTrigger.h"
#include "race/CharacterDisableControlTrigger.h"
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

}  // namespace
}  // namespace swell::test
