// The game's UI pictures (scene/art) as the GL backend draws them from the registry: every
// sprite inside its box, the layered ones in their own colours, every name-tag flag its
// country's.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "scene/art/FlagArt.h"
#include "scene/art/UiArt.h"

namespace swell::gl::test {
namespace {

class UiArtLayer : public ::testing::Test {
protected:
    void SetUp() override {
        Offscreen& o = SharedOffscreen(GlApiKind::Desktop);
        ASSERT_TRUE(o.context && o.renderer) << "offscreen EGL context: " << o.error;
        RegisterUiArt(sprites);
        o.renderer->Ui().SetSprites(&sprites);
    }
    void TearDown() override {
        if (Offscreen& o = SharedOffscreen(GlApiKind::Desktop); o.renderer) o.renderer->Ui().SetSprites(nullptr);
    }
    Image Draw(SpriteId sprite, Rect rect) {
        return DrawUiOverBlack(SharedOffscreen(GlApiKind::Desktop), [&](UiBatch& ui) { ui.DrawSprite({.sprite = sprite, .rect = rect}); });
    }
    SpriteRegistry sprites;
};

TEST_F(UiArtLayer, EverySpriteDrawsInsideItsBox) {
    const SpriteId all[] = {UiArt::Rounded, UiArt::Circle, UiArt::Ring,    UiArt::Star,  UiArt::Crown, UiArt::Coin,
                            UiArt::Hand,    UiArt::Play,   UiArt::AdVideo, UiArt::Lock,  UiArt::Check, UiArt::Cross};
    for (SpriteId s : all) {
        const Image img = Draw(s, {100, 200, 160, 160});
        int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Rgb p = PixelAt(img, x, y);
                if (p.r + p.g + p.b <= 96) continue;
                ++count;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        const std::string name = sprites.Find(s) ? sprites.Find(s)->name : "unregistered " + std::to_string(s.value);
        EXPECT_GT(count, 160 * 160 / 10) << name << " is (nearly) empty";
        EXPECT_GE(x0, 99) << name;
        EXPECT_GE(y0, 199) << name;
        EXPECT_LE(x1, 261) << name;
        EXPECT_LE(y1, 361) << name;
    }
    // Layered sprites keep their own colours: the coin is gold, not white.
    const Rgb face = PixelAt(Draw(UiArt::Coin, {100, 200, 160, 160}), 180, 240);
    EXPECT_GT(face.r, 200);
    EXPECT_LT(face.b, 120);
}

// Each rival's flag is its country's, simplified: sampled where the design tells it from the
// flags it could be taken for (the US from Liberia by its stripes and starred canton, South
// Africa from Gambia by its black hoist triangle and green Y, Brazil by its rhombus). A name
// the game has no flag for is the neutral grey one.
TEST_F(UiArtLayer, EveryNameTagFlagIsItsCountrysFlag) {
    enum Hue { Red, White, Blue, Green, Yellow, Black, Grey };
    auto hueOf = [](Rgb c) {
        const int r = c.r, g = c.g, b = c.b;
        if (r > 200 && g > 200 && b > 200) return White;
        if (r < 50 && g < 50 && b < 50) return Black;
        if (r > 150 && r < 200 && std::abs(g - r) < 12 && std::abs(b - r) < 20) return Grey;
        if (r > 180 && g > 150 && b < 90) return Yellow;
        if (r > 150 && g < 90 && b < 90) return Red;
        if (b > 100 && r < 60 && g < 110) return Blue;
        if (g > 100 && r < 60 && b < 110) return Green;
        return Hue(-1);
    };
    struct Point { float x, y; Hue hue; };
    struct Case { const char* name; std::vector<Point> points; };
    const Case cases[] = {
        // Samples stay 0.05 inside the edges, clear of the flag's thin dark outline.
        {"flag_us", {{0.7f, 0.058f, Red}, {0.7f, 0.115f, White}, {0.7f, 0.94f, Red}, {0.36f, 0.5f, Blue}, {0.7f, 0.65f, Red},
                     {0.7f, 0.58f, White}}},
        {"flag_za", {{0.08f, 0.5f, Black}, {0.9f, 0.1f, Red}, {0.9f, 0.9f, Blue}, {0.8f, 0.5f, Green}, {0.33f, 0.5f, Yellow},
                     {0.9f, 0.36f, White}, {0.9f, 0.64f, White}}},
        {"flag_br", {{0.07f, 0.07f, Green}, {0.93f, 0.93f, Green}, {0.5f, 0.5f, Blue}, {0.5f, 0.18f, Yellow}, {0.15f, 0.5f, Yellow}}},
        {"flag_au", {{0.9f, 0.93f, Blue}, {0.25f, 0.25f, Red}, {0.1f, 0.21f, White}, {0.1f, 0.1f, Blue}}},
        {"flag_fr", {{0.15f, 0.5f, Blue}, {0.5f, 0.5f, White}, {0.85f, 0.5f, Red}}},
        {"flag_mx", {{0.15f, 0.5f, Green}, {0.5f, 0.1f, White}, {0.85f, 0.5f, Red}}},
        {"flag_jp", {{0.5f, 0.5f, Red}, {0.1f, 0.1f, White}, {0.9f, 0.88f, White}}},
        {"flag_pt", {{0.15f, 0.1f, Green}, {0.8f, 0.1f, Red}, {0.4f, 0.5f, Yellow}}},
        {"flag_es", {{0.5f, 0.1f, Red}, {0.5f, 0.5f, Yellow}, {0.5f, 0.9f, Red}}},
        {"flag_id", {{0.5f, 0.25f, Red}, {0.5f, 0.75f, White}}},
        {"flag_nz", {{0.5f, 0.5f, Grey}, {0.1f, 0.1f, Grey}}},
    };
    constexpr float kX = 30, kY = 200, kW = 300, kH = 200;   // 3:2, so the flag fills the box (on 360 x 640)
    for (const Case& c : cases) {
        const Image img = Draw(FlagSprite(c.name), {kX, kY, kW, kH});
        for (const Point& p : c.points) {
            const Rgb px = PixelAt(img, int(kX + kW * p.x), int(kY + kH * p.y));
            EXPECT_EQ(hueOf(px), p.hue) << c.name << " at (" << p.x << ", " << p.y << "): " << int(px.r) << "," << int(px.g)
                                        << "," << int(px.b);
        }
    }
    EXPECT_NE(FlagSprite("flag_us"), FlagSprite("flag_nz"));
}

}  // namespace
}  // namespace swell::gl::test
