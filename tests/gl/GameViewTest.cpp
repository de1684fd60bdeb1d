// The game on screen around the scene: where the pointer goes while the ad network's
// full-screen ad is up, focus pausing and resuming, and the layout following the target size.
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "tests/race/GameTestSupport.h"

namespace swell::gl::test {
namespace {

// Runs a whole game session and its view on the shared offscreen context, beside an ad network
// whose short delays the tests step through with Update. Press hands the view a pointer state and
// runs one frame; the tests then read the outcome from the ad overlay and from the static Input,
// Time and Screen. Those statics outlive a test, so the clock, the display size and the game's
// statics are put back after each one.
class GameViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        swell::test::ResetGameStatics(5);
        Time::Reset();
        Offscreen& o = SharedOffscreen(GlApiKind::Desktop);
        ASSERT_TRUE(o.context) << "offscreen EGL context: " << o.error;
        ctx = o.context.get();
        session = std::make_unique<GameSession>();
        view = std::make_unique<GameView>(*ctx, *session, &ads);
        std::string error;
        ASSERT_TRUE(view->Create(error)) << error;
        ASSERT_TRUE(session->WaitForLevel());
    }
    // The view goes first because it was built on the session. The display and canvas sizes return
    // to 720 x 1280, since the resize test leaves other values in these statics.
    void TearDown() override {
        view.reset();
        session.reset();
        Time::Reset();
        Screen::SetDisplaySize(720, 1280);
        Canvas::screenSize = {720, 1280};
        swell::test::ResetGameStatics(5);
    }
    // An interstitial on screen, its close control available after `seconds`.
    void ShowInterstitial() {
        ads.InitializeSdk();
        // Each half second outlasts a 0.1 s latency set on the network: this one the SDK's start,
        // the next the load, so the ad is ready when it is shown.
        ads.Update(0.5f);
        ads.LoadInterstitial("41dbbe795f8e74f5");
        ads.Update(0.5f);
        ads.ShowInterstitial("41dbbe795f8e74f5");
        ASSERT_TRUE(ads.Overlay().IsOpen());
    }
    // Takes the position as fractions of the target, so the same call fits any size: 0.5, 0.6 on
    // 360 x 640 is pixel 180, 384. The one frame it steps is what lets the game and the ad react
    // before the caller checks.
    void Press(bool held, float x01, float y01) {
        view->SetPointer(held, x01 * float(ctx->Width()), y01 * float(ctx->Height()));
        view->Step(1.0f / 60);
        ctx->EndFrame();
    }
    LocalAdNetwork ads{{.loadLatencySeconds = 0.1f, .initLatencySeconds = 0.1f, .interstitialSeconds = 1.0f}};
    GlContext* ctx = nullptr;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<GameView> view;
};

TEST_F(GameViewTest, WhileAFullScreenAdIsUpTheGameSeesNoPointerAndItsCloseControlTakesTheTap) {
    ShowInterstitial();
    const Rect01 close = ads.Overlay().closeRect;
    const float cx = close.x + close.w / 2, cy = close.y + close.h / 2;

    Press(true, 0.5f, 0.6f);   // a hold on the ad
    EXPECT_FALSE(Input::IsHeld()) << "the game under the ad does not see the hold";
    Press(false, 0.5f, 0.6f);
    Press(true, cx, cy);        // the close control before its countdown ends
    Press(false, cx, cy);
    EXPECT_TRUE(ads.Overlay().IsOpen()) << "no close before the countdown";

    // Longer than the 1.0 s the interstitial runs, so its countdown is over.
    ads.Update(1.5f);
    ASSERT_TRUE(ads.Overlay().closeAvailable);
    // The ad closes on the press, not on the release, which leaves a held pointer with no ad above
    // the game. The next checks make sure that the remainder of this hold does not reach the game.
    Press(true, cx, cy);
    EXPECT_FALSE(ads.Overlay().IsOpen()) << "the tap on the close control closed the ad";
    EXPECT_FALSE(Input::IsHeld()) << "the press that closed the ad stays the ad's until released";
    Press(false, cx, cy);
    Press(true, 0.5f, 0.6f);
    EXPECT_TRUE(Input::IsHeld()) << "with the ad gone, the game has the pointer again";
    Press(false, 0.5f, 0.6f);
}

TEST_F(GameViewTest, AnAdOpeningUnderAHeldThumbTakesThePointerUntilItIsLifted) {
    int clicks = 0;
    ads.OnInterstitialClickedEvent.Add([&](const AdInfo&) { ++clicks; });
    Press(true, 0.5f, 0.6f);
    ASSERT_TRUE(Input::IsHeld());
    ShowInterstitial();
    Press(true, 0.5f, 0.6f);   // still holding, not moving
    EXPECT_FALSE(Input::IsHeld()) << "the game under the ad lets go";
    Press(false, 0.5f, 0.6f);
    Press(true, 0.5f, 0.6f);   // a new tap on the ad
    Press(false, 0.5f, 0.6f);
    ads.Update(0.1f);
    EXPECT_EQ(clicks, 1) << "only the tap that began on the ad is a click on it";
}

TEST_F(GameViewTest, LosingFocusPausesAndRegainingItRestoresTheTimeScaleItHad) {
    // Half speed rather than 1, so that a resume which simply set normal speed would fail. The
    // second loss of focus below matters for the same reason: saving the scale again there would
    // store the paused 0 and bring that back.
    Time::SetTimeScale(0.5f);   // the game had slowed time itself
    Press(true, 0.5f, 0.6f);
    view->SetFocused(false);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Input::IsHeld()) << "a press held while the focus went is let go";
    const double before = Time::Now();
    // Thirty frames of 1/60 s, half a second that would move the clock if the pause leaked.
    for (int i = 0; i < 30; ++i) Press(false, 0.5f, 0.6f);
    EXPECT_EQ(Time::Now(), before) << "no game time passes while paused";
    view->SetFocused(false);   // a second loss changes nothing
    view->SetFocused(true);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    Press(false, 0.5f, 0.6f);
    EXPECT_GT(Time::Now(), before);
}

TEST_F(GameViewTest, TheDisplaySizeAndTheLayoutFollowTheTarget) {
    std::string error;
    ASSERT_TRUE(ctx->Resize(640, 360, error)) << error;   // landscape
    view->Resize(640, 360);
    EXPECT_EQ(Screen::Width(), 640);
    EXPECT_EQ(Screen::Height(), 360);
    // One frame at the new size, so the layout is worked out again before the button's rect is
    // read.
    Press(false, 0.5f, 0.5f);
    GameObject* start = session->runtime.scene.FindObjectByName("StartButton");
    ASSERT_NE(start, nullptr);
    const swell::Rect r = start->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, 640);
    EXPECT_LE(r.y + r.h, 360) << "the start control stays on a landscape screen";
    // The context is shared with later tests, which count on the 360 x 640 it was created with.
    ASSERT_TRUE(ctx->Resize(360, 640, error)) << error;
}

}  // namespace
}  // namespace swell::gl::test
