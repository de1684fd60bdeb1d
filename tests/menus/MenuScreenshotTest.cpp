// The menus drawn through the GL backend offscreen (EGL, no X server): the consent pop-up at
// the first start, the upgrade shop, and a rewarded ad's overlay over it, with the banner at
// the bottom on white. With SWELL_SCREENSHOT_DIR set, each frame is also written there as a
// PNG for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/backend/gl/GlContext.h"
#include "platform/backend/gl/Image.h"
#include "platform/device/Application.h"
#include "tests/monetization/AdTestWorld.h"

namespace swell::test {
namespace {

struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const gl::Image& image, float x01, float y01) {
    const int x = int(x01 * float(image.width - 1)), y = int(y01 * float(image.height - 1));
    const uint8_t* p = &image.rgba[size_t(y * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

TEST(MenuScreenshots, ConsentPopupShopAndRewardedOverlayOnScreen) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("swell-menu-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const char* shotDir = std::getenv("SWELL_SCREENSHOT_DIR");
    ResetAllStatics();
    KeyValueStore store;
    RecordingAnalytics analytics;
    LocalAdNetwork network({.dataDir = dir, .fillRate01 = 1.0f, .loadLatencySeconds = 0.1f});
    Store::Use(&store);
    TelemetryManager::UseSdk(&analytics);
    AdNetworkManager::UseSdk(&network, TestAdSettings());
    Application::OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);

    std::string error;
    auto context = gl::GlContext::Create({.kind = gl::GlContextKind::Offscreen, .width = 720, .height = 1280}, error);
    ASSERT_TRUE(context) << error;
    {
        GameSession session;
        session.runtime.scene.RegisterScene(0, BuildLevelSceneWithMenus);
        GameView view(*context, session, &network);
        ASSERT_TRUE(view.Create(error)) << error;
        auto frame = [&](const char* name) {
            view.Step(1.0f / 60);
            gl::Image image = context->ReadPixels();
            context->EndFrame();
            if (shotDir) {
                std::string writeError;
                EXPECT_TRUE(gl::WritePng((std::filesystem::path(shotDir) / name).string(), image, writeError))
                    << writeError;
            }
            return image;
        };
        ASSERT_TRUE(session.WaitForLevel());
        session.loop.RunFor(0.5f);   // the network has started: consent rules apply here
        ASSERT_NE(session.runtime.scene.FindObjectByName("ConsentPopup"), nullptr);
        gl::Image consent = frame("consent.png");
        const Rgb banner = PixelAt(consent, 0.9f, 0.95f);
        EXPECT_GT(banner.r + banner.g + banner.b, 3 * 235) << "the banner sits at the bottom on white";

        ASSERT_TRUE(session.TapObject("CloseButton"));
        gl::Image shop = frame("shop.png");
        const Rgb underPopup = PixelAt(consent, 0.5f, 0.36f), shopButton = PixelAt(shop, 0.5f, 0.36f);
        EXPECT_NE(underPopup.r + underPopup.g + underPopup.b, shopButton.r + shopButton.g + shopButton.b);

        ASSERT_TRUE(session.TapObject("SpeedButton"));   // an empty purse: the ad look
        session.loop.RunFor(2);
        ASSERT_EQ(network.Overlay().kind, AdOverlayKind::Rewarded);
        gl::Image rewarded = frame("rewarded.png");
        const Rgb cover = PixelAt(rewarded, 0.5f, 0.5f);
        EXPECT_NE(cover.r + cover.g + cover.b, PixelAt(shop, 0.5f, 0.5f).r + PixelAt(shop, 0.5f, 0.5f).g +
                                                    PixelAt(shop, 0.5f, 0.5f).b)
            << "the overlay covers the menu";
    }
    context.reset();
    Store::Use(nullptr);
    ResetAllStatics();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace swell::test
