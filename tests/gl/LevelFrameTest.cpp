// The real level scene drawn offscreen, as a player would see it: the menu frame renders a
// varied picture with its caption where the layout puts it, on both shader variants (the
// web's GL ES one too), and a whole level played by the bot stays inside the draw-call
// budget on every frame.
#include <algorithm>
#include <cstdio>
#include <map>

#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "app/GameServices.h"
#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "app/ScreenshotApp.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "race/LevelController.h"
#include "tests/race/GameTestSupport.h"

namespace swell::gl::test {
namespace {

using swell::test::ResetGameStatics;

class LevelFrameTest : public ::testing::TestWithParam<GlApiKind> {
protected:
    void SetUp() override { ResetGameStatics(3); }
    void TearDown() override { ResetGameStatics(3); }
};

// Share of pixels that differ from the most common colour of the frame.
double NonBackgroundShare(const Image& img) {
    std::map<int, int> counts;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        ++counts[(img.rgba[i] >> 3) << 10 | (img.rgba[i + 1] >> 3) << 5 | (img.rgba[i + 2] >> 3)];
    int top = 0;
    for (auto& [c, n] : counts) top = std::max(top, n);
    const double total = double(img.width) * img.height;
    return 1.0 - top / total;
}

TEST_P(LevelFrameTest, TheMenuFrameShowsTheLevelAndItsCaption) {
    Offscreen& o = SharedOffscreen(GetParam());
    ASSERT_TRUE(o.context) << "offscreen EGL context: " << o.error;
    GameServices services;
    std::string error;
    ASSERT_TRUE(services.Open({}, error)) << error;
    {
        GameSession session;
        GameView view(*o.context, session, services.Ads());
        ASSERT_TRUE(view.Create(error)) << error;
        ASSERT_TRUE(session.WaitForLevel());
        auto frame = [&] {
            view.Step(session.loop.frameSeconds);
            Image img = o.context->ReadPixels();
            o.context->EndFrame();
            return img;
        };
        const Image menu = frame();
        ASSERT_EQ(menu.width, 360);
        EXPECT_GT(DistinctColors(menu), 40) << "sky, sea, strips, racers and the menu";
        EXPECT_GT(NonBackgroundShare(menu), 0.3) << "no colour covers most of the frame";
        EXPECT_LT(view.LastFrameStats().drawCalls, 60);

        // The level caption: blanking it changes the frame inside its layout rect, and only there.
        Text* caption = LevelController::Self() ? LevelController::Self()->LevelText.Get() : nullptr;
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, "Level 1");
        const swell::Rect r = caption->GetComponent<RectTransform>()->ScreenRect();
        caption->text = "";
        const Image blank = frame();
        const int x0 = int(r.x), y0 = int(r.y), x1 = int(r.x + r.w), y1 = int(r.y + r.h);
        EXPECT_GT(CountDifferent(menu, blank, x0, y0, x1, y1), int(r.w * r.h * 0.08f)) << "the caption's glyphs are drawn";
        EXPECT_LT(CountDifferent(menu, blank, 0, y1 + 12, menu.width, menu.height - 1), 400)
            << "below the caption the frame stays the same (a few pixels of moving water aside)";
    }
    services.Close();
}

INSTANTIATE_TEST_SUITE_P(Apis, LevelFrameTest, ::testing::Values(GlApiKind::Desktop, GlApiKind::Gles),
                         [](const auto& info) { return std::string(ApiName(info.param)); });

TEST(LevelDrawCalls, AWholeLevelStaysUnderSixtyDrawCallsPerFrame) {
    ResetGameStatics(1);
    ScreenshotOptions options{.frames = 60 * 120, .seed = 1, .width = 180, .height = 320, .samples = 0};
    ScreenshotResult result;
    std::string error;
    ASSERT_TRUE(RenderLevelFrame(options, result, error, /*drawEveryFrame=*/true)) << error;
    EXPECT_TRUE(result.levelEnded) << "the bot played the level to its end panel";
    EXPECT_GT(result.maxDrawCalls, 5);
    EXPECT_LT(result.maxDrawCalls, 60);
    RecordProperty("maxDrawCalls", result.maxDrawCalls);
    std::printf("max draw calls per frame over the level: %d\n", result.maxDrawCalls);
    ResetGameStatics(1);
}

}  // namespace
}  // namespace swell::gl::test
