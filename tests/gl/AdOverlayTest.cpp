// The ad network's screen models drawn by the GL layer: the banner on its background at its
// rect, the full-screen ad with its countdown and close control, the mediation debugger's rows.
// What is drawn must sit where LocalAdNetwork::HandleTap hit-tests it.
#include <string>

#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "platform/backend/gl/AdOverlayLayer.h"
#include "scene/art/UiArt.h"

namespace swell::gl::test {
namespace {

class AdOverlayLayer : public ::testing::Test {
protected:
    void SetUp() override {
        Offscreen& o = SharedOffscreen(GlApiKind::Desktop);
        ASSERT_TRUE(o.context && o.renderer) << "offscreen EGL context: " << o.error;
        ctx = o.context.get();
        RegisterUiArt(sprites);   // the icons are the game's, as in GameView
        o.renderer->Ui().SetSprites(&sprites);
    }
    void TearDown() override {
        if (Offscreen& o = SharedOffscreen(GlApiKind::Desktop); o.renderer) o.renderer->Ui().SetSprites(nullptr);
    }
    // Draws the models over black and reads the frame back.
    Image Draw(const BannerModel& banner, const AdOverlay& overlay) {
        return DrawUiOverBlack(SharedOffscreen(GlApiKind::Desktop), [&](UiBatch& ui) {
            DrawAdBanner(ui, banner, ctx->Width(), ctx->Height());
            DrawAdOverlay(ui, overlay, ctx->Width(), ctx->Height(),
                          {.video = UiArt::AdVideo, .disc = UiArt::Circle, .cross = UiArt::Cross, .ring = UiArt::Ring});
        });
    }
    // Share of the pixels of a normalised rect that are near `c`.
    double ShareNear(const Image& img, const Rect01& q, Rgb c, int tolerance = 30) {
        int n = 0, total = 0;
        for (int y = int(q.y * img.height); y < int((q.y + q.h) * img.height); ++y)
            for (int x = int(q.x * img.width); x < int((q.x + q.w) * img.width); ++x, ++total)
                n += ColorDistance(PixelAt(img, x, y), c) <= tolerance;
        return total ? double(n) / total : 0;
    }
    GlContext* ctx = nullptr;
    SpriteRegistry sprites;
};

TEST_F(AdOverlayLayer, TheBannerSitsAtItsRectOnItsBackground) {
    struct Case {
        const char* name;
        bool visible;
        AdColor background;
        Rgb expected;        // the banner's main colour (its text is a small part of it)
        double minShare;
    };
    const Case cases[] = {
        {"shown, opaque white until set", true, AdColor{}, {255, 255, 255}, 0.6},
        {"shown on a set colour", true, AdColor{0.0f, 0.5f, 1.0f, 1.0f}, {0, 128, 255}, 0.6},
        {"hidden", false, AdColor{}, {0, 0, 0}, 0.99},
    };
    for (const Case& c : cases) {
        BannerModel banner;
        banner.created = true;
        banner.visible = c.visible;
        banner.backgroundColor = c.background;
        const Image img = Draw(banner, {});
        EXPECT_GE(ShareNear(img, banner.rect, c.expected), c.minShare) << c.name;
        EXPECT_GE(ShareNear(img, {0, 0, 1, 0.9f}, {0, 0, 0}), 0.99) << c.name << ": nothing above the banner";
    }
}

// On a tall narrow phone the banner is tall for its width: its text must keep off the "Ad"
// badge, shrinking into the room beside it.
TEST_F(AdOverlayLayer, TheBannerTextKeepsOffItsAdBadgeOnANarrowPhone) {
    BannerModel banner;
    banner.created = banner.visible = true;
    banner.rect = {0.05f, 0.4f, 0.9f, 0.13f};   // 324 x 83 px here, as a 400 x 1200 screen has it
    const float h = banner.rect.h * float(ctx->Height()), x0 = banner.rect.x * float(ctx->Width());
    const Rect01 badge{(x0 + h * 0.25f) / float(ctx->Width()), banner.rect.y, h * 0.65f / float(ctx->Width()), banner.rect.h};
    auto darkIn = [&](const Image& img, const Rect01& q) { return ShareNear(img, q, {31, 36, 51}, 60); };
    banner.text = "";
    const double badgeAlone = darkIn(Draw(banner, {}), badge);
    banner.text = "Advertisement";
    const Image img = Draw(banner, {});
    EXPECT_NEAR(darkIn(img, badge), badgeAlone, 0.01) << "the text runs into the badge";
    EXPECT_GT(darkIn(img, {badge.x + badge.w, banner.rect.y, 0.9f - badge.w, banner.rect.h}), 0.01) << "the text is drawn";
}

TEST_F(AdOverlayLayer, AFullScreenAdCoversTheGameAndShowsItsCloseControlWhenAvailable) {
    AdOverlay ad;
    ad.kind = AdOverlayKind::Interstitial;
    ad.title = "Advertisement";
    ad.secondsLeft = 3.4f;
    const Image waiting = Draw({}, ad);
    EXPECT_LE(ShareNear(waiting, {0, 0, 1, 1}, {0, 0, 0}, 8), 0.05) << "the page covers the whole screen";
    ad.secondsLeft = 0;
    ad.closeAvailable = true;
    const Image closable = Draw({}, ad);
    // The close control appears exactly in the rect the network hit-tests.
    const Rect01 c = ad.closeRect;
    const int x0 = int(c.x * waiting.width), y0 = int(c.y * waiting.height);
    const int x1 = int((c.x + c.w) * waiting.width), y1 = int((c.y + c.h) * waiting.height);
    EXPECT_GT(CountDifferent(waiting, closable, x0, y0, x1, y1), int((x1 - x0) * (y1 - y0) * 0.2)) << "countdown ring, then the X";
    EXPECT_GT(ShareNear(closable, c, {255, 255, 255}, 40), 0.2) << "a light round button";
    const int outside = CountDifferent(waiting, closable, 0, y1 + 4, waiting.width, int(waiting.height * 0.6f));
    EXPECT_LT(outside, 50) << "between the close control and the countdown line nothing changes";
}

TEST_F(AdOverlayLayer, TheMediationDebuggerListsItsRows) {
    AdOverlay debugger;
    debugger.kind = AdOverlayKind::MediationDebugger;
    debugger.title = "Mediation Debugger";
    debugger.closeAvailable = true;
    const Image none = Draw({}, debugger);
    debugger.lines = {"SDK key: valid, GX14...l_B", "SDK: initialised", "Interstitial: ready", "Banner: shown"};
    const Image rows = Draw({}, debugger);
    EXPECT_GE(ShareNear(none, {0, 0.2f, 1, 0.8f}, {245, 247, 250}, 12), 0.9) << "a light page under the title bar";
    // Each row's card and text; the fifth row place stays empty.
    const float rowTop = 140.0f / 1280.0f, rowStep = 72.0f / 1280.0f;
    for (int i = 0; i < 5; ++i) {
        const int y0 = int((rowTop + i * rowStep) * rows.height), y1 = int((rowTop + i * rowStep + 50.0f / 1280.0f) * rows.height);
        const int changed = CountDifferent(none, rows, 0, y0, rows.width, y1);
        if (i < 4) EXPECT_GT(changed, 150) << "row " << i;
        else EXPECT_EQ(changed, 0) << "no fifth row";
    }
}

}  // namespace
}  // namespace swell::gl::test
