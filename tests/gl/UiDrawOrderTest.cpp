// The 2D layer draws each shape kind with its own shader, so a flush regroups quads by kind;
// what overlaps must still be painted in the order it was submitted.
#include <gtest/gtest.h>

#include "GlTestSupport.h"

namespace swell::gl::test {
namespace {

struct Count {
    int white = 0, green = 0, red = 0;
};
Count Colours(const Image& img, int x0, int y0, int x1, int y1) {
    Count c;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb p = PixelAt(img, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++c.white;
            else if (p.g > 200 && p.r < 60) ++c.green;
            else if (p.r > 200 && p.g < 60) ++c.red;
        }
    return c;
}

TEST(UiDrawOrder, APanelDrawnOverTextHidesItAndTextBesideItStillShows) {
    Offscreen& o = SharedOffscreen(GlApiKind::Desktop);
    ASSERT_TRUE(o.context && o.renderer) << "offscreen EGL context: " << o.error;
    const TextStyle st{.sizePx = 80, .color = {1, 1, 1, 1}};
    Image img = DrawUiOverBlack(o, [&](UiBatch& ui) {
        ui.DrawRect({.rect = {20, 20, 300, 120}, .color = {1, 0, 0, 1}});          // a red panel
        ui.DrawText("MW", {30, 30, 280, 100}, st);                                    // text on it
        ui.DrawRect({.rect = {20, 20, 300, 120}, .color = {0, 1, 0, 1}});          // covered by a green one
        ui.DrawText("MW", {30, 200, 280, 100}, st);                                   // text elsewhere
        ui.DrawRect({.rect = {20, 320, 100, 40}, .color = {1, 0, 0, 1}, .cornerRadiusPx = 10});  // apart: may join a run
    });
    const Count covered = Colours(img, 20, 20, 320, 140);
    EXPECT_EQ(covered.white, 0) << "text showed through the panel drawn after it";
    EXPECT_EQ(covered.red, 0);
    EXPECT_GT(covered.green, 300 * 120 * 9 / 10);
    EXPECT_GT(Colours(img, 20, 190, 320, 310).white, 200) << "the second text is missing";
    EXPECT_GT(Colours(img, 20, 320, 120, 360).red, 3000) << "the last rectangle is missing";
}

}  // namespace
}  // namespace swell::gl::test
