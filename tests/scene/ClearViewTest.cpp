// The race view reads at a glance: no foam streak lies close under the camera (it filled the
// bottom of the view as one big oval), and the coins of an arc the surfer has passed are hidden
// (they crowded the space between the camera and the surfer) until the arc is handed out again.
#include "content/LevelCreator.h"
#include "content/Pool.h"
#include "racers/CameraController.h"
#include "scene/CoinArc.h"
#include "scene/SeaFoam.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

using ClearView = GameTest;

TEST_F(ClearView, NoFoamLiesCloseUnderTheCameraAndPassedArcsHideTheirCoins) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    auto* foam = s.runtime.scene.FindComponentInScene<SeaFoam>();
    auto* camera = s.runtime.scene.FindComponentInScene<CameraController>();
    Transform& player = s.runtime.scene.FindObjectByName("Player1")->transform;
    LevelCreator* creator = s.runtime.scene.FindComponentInScene<LevelCreator>();
    ASSERT_TRUE(foam && camera && creator);
    int hiddenArcs = 0, shownFoam = 0;
    for (int step = 0; step < 40; ++step) {
        s.loop.SetPointer(step % 4 < 2);
        s.loop.RunFor(0.5f);
        const Vector3 c = camera->transform().position();
        for (const Ref<Transform>& t : foam->streaks) {
            if (!t || !t->gameObject().activeSelf()) continue;
            ++shownFoam;
            const Vector3 w = t->position();
            // The camera moves on after the foam looked this frame: up to a frame's travel.
            EXPECT_GT(std::hypot(w.x - c.x, w.z - c.z), foam->clearRadius - 3) << "a streak close under the camera";
        }
        for (Transform* t : creator->CoinTemplate->Parent()->children()) {
            auto* arc = t->gameObject().GetComponent<CoinArc>();
            if (!arc || !t->gameObject().activeInHierarchy()) continue;
            float lastX = -1e9f;
            for (const Vector3& slot : arc->slots) lastX = std::max(lastX, t->position().x + slot.x);
            const bool behind = player.position().x - lastX > arc->hideBehind + 1;
            for (const Ref<GameObject>& coin : arc->coins)
                if (coin && !coin->destroyPending()) {
                    if (behind) {
                        EXPECT_FALSE(coin->activeSelf()) << "a passed arc still shows its coins";
                    } else if (player.position().x < lastX) {
                        EXPECT_TRUE(coin->activeSelf()) << "an arc ahead hides a coin";
                    }
                }
            hiddenArcs += behind;
        }
    }
    EXPECT_GT(shownFoam, 0) << "the foam still streams past";
    EXPECT_GT(hiddenArcs, 0) << "the ride passed arcs";
}

}  // namespace
}  // namespace swell::test
