// The 2D layer as pixels: fills, rounded corners, clipping, sprites and text placement.
#include <array>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "platform/backend/gl/UiFlags.h"

namespace swell::gl::test {
namespace {

struct Ink {
    int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;   // bounds of non-background pixels
};

class UiLayer : public ::testing::Test {
protected:
    void SetUp() override {
        Offscreen& o = SharedOffscreen(GlApiKind::Desktop);
        ASSERT_TRUE(o.context && o.renderer) << "offscreen EGL context: " << o.error;
        ctx = o.context.get();
        r = o.renderer.get();
    }
    // Draws `ui` over black and reads the frame back.
    Image Draw(const std::function<void(UiBatch&)>& ui) { return DrawUiOverBlack(SharedOffscreen(GlApiKind::Desktop), ui); }
    static bool IsInk(Rgb c) { return c.r + c.g + c.b > 96; }
    static Ink InkIn(const Image& img, int x0 = 0, int y0 = 0, int x1 = 1 << 30, int y1 = 1 << 30) {
        Ink ink;
        for (int y = std::max(y0, 0); y < std::min(y1, img.height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, img.width); ++x)
                if (IsInk(PixelAt(img, x, y))) {
                    ++ink.count;
                    ink.x0 = std::min(ink.x0, x);
                    ink.y0 = std::min(ink.y0, y);
                    ink.x1 = std::max(ink.x1, x);
                    ink.y1 = std::max(ink.y1, y);
                }
        return ink;
    }
    GlContext* ctx = nullptr;
    GlRenderer* r = nullptr;
};

TEST_F(UiLayer, FillAmountsShowTheRightPartOfTheShape) {
    // A 200 x 200 square at (80, 80); which quarter-probes must be lit for each fill.
    struct Case {
        const char* name;
        UiFill fill;
        std::array<bool, 4> lit;   // top-left, top-right, bottom-left, bottom-right
    };
    const auto cases = std::to_array<Case>({
        {"none", {}, {true, true, true, true}},
        {"horizontal half from left", {.method = FillMethod::Horizontal, .amount = 0.5f}, {true, false, true, false}},
        {"horizontal half from right", {.method = FillMethod::Horizontal, .amount = 0.5f, .origin = 1}, {false, true, false, true}},
        {"vertical half from bottom", {.method = FillMethod::Vertical, .amount = 0.5f}, {false, false, true, true}},
        {"vertical half from top", {.method = FillMethod::Vertical, .amount = 0.5f, .origin = 1}, {true, true, false, false}},
        {"radial quarter from top clockwise", {.method = FillMethod::Radial, .amount = 0.25f}, {false, true, false, false}},
        {"radial quarter from top anticlockwise", {.method = FillMethod::Radial, .amount = 0.25f, .clockwise = false}, {true, false, false, false}},
        {"radial three quarters from right", {.method = FillMethod::Radial, .amount = 0.75f, .origin = 1}, {true, false, true, true}},
        {"empty", {.method = FillMethod::Horizontal, .amount = 0.0f}, {false, false, false, false}},
        {"amount above one clamps", {.method = FillMethod::Radial, .amount = 3.0f}, {true, true, true, true}},
    });
    for (const Case& c : cases) {
        Image img = Draw([&](UiBatch& ui) { ui.DrawRect({.rect = {80, 80, 200, 200}, .color = {1, 1, 1, 1}, .fill = c.fill}); });
        const int probes[4][2] = {{130, 130}, {230, 130}, {130, 230}, {230, 230}};
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(IsInk(PixelAt(img, probes[q][0], probes[q][1])), c.lit[q]) << c.name << ", quarter " << q;
    }
}

TEST_F(UiLayer, RoundedCornersOutlinesAndClipping) {
    Image img = Draw([](UiBatch& ui) {
        ui.DrawRect({.rect = {40, 40, 200, 120}, .color = {1, 1, 1, 1}, .cornerRadiusPx = 40, .outlinePx = 6, .outlineColor = {1, 0, 0, 1}});
        ui.SetClip({40, 300, 100, 100});
        ui.DrawRect({.rect = {40, 300, 280, 100}, .color = {0, 1, 0, 1}});
        ui.ClearClip();
        ui.DrawRect({.rect = {40, 450, 100, 0}, .color = {1, 1, 1, 1}});   // zero height: nothing
    });
    EXPECT_FALSE(IsInk(PixelAt(img, 43, 43))) << "the corner is cut round";
    EXPECT_LT(ColorDistance(PixelAt(img, 140, 100), {255, 255, 255}), 2) << "inside is the fill colour";
    EXPECT_LT(ColorDistance(PixelAt(img, 140, 42), {255, 0, 0}), 40) << "the border is the outline colour";
    EXPECT_TRUE(IsInk(PixelAt(img, 120, 350)));
    EXPECT_EQ(InkIn(img, 141, 300, 360, 400).count, 0) << "nothing past the clip rectangle";
    EXPECT_EQ(InkIn(img, 0, 420, 360, 640).count, 0);
}

TEST_F(UiLayer, EverySpriteDrawsInsideItsBox) {
    for (int s = 0; s < static_cast<int>(UiSprite::Count); ++s) {
        Image img = Draw([&](UiBatch& ui) { ui.DrawSprite({.sprite = static_cast<UiSprite>(s), .rect = {100, 200, 160, 160}}); });
        Ink ink = InkIn(img);
        EXPECT_GT(ink.count, 160 * 160 / 10) << "sprite " << s << " is (nearly) empty";
        EXPECT_GE(ink.x0, 99) << "sprite " << s;
        EXPECT_GE(ink.y0, 199) << "sprite " << s;
        EXPECT_LE(ink.x1, 261) << "sprite " << s;
        EXPECT_LE(ink.y1, 361) << "sprite " << s;
    }
    // Layered sprites keep their own colours: the coin is gold, not white.
    Image coin = Draw([](UiBatch& ui) { ui.DrawSprite({.sprite = UiSprite::Coin, .rect = {100, 200, 160, 160}}); });
    Rgb face = PixelAt(coin, 180, 240);
    EXPECT_GT(face.r, 200);
    EXPECT_LT(face.b, 120);
}

TEST_F(UiLayer, TextAlignsInItsBoxAndMeasuresWhatItDraws) {
    const Rect box{20, 100, 320, 80};
    const TextStyle base{.sizePx = 40, .color = {1, 1, 1, 1}, .verticalAlign = TextVAlign::Middle};
    const Vector2 size = r->Ui().MeasureText("SURF", 40);
    EXPECT_GT(size.x, 60);
    EXPECT_NEAR(r->Ui().MeasureText("SURFSURF", 40).x, 2 * size.x, 4.0f);
    EXPECT_GT(r->Ui().MeasureText("A\nB", 40).y, 1.8f * r->Ui().MeasureText("A", 40).y);

    struct Case {
        TextAlign align;
        float expectedCentreX;
    };
    for (Case c : {Case{TextAlign::Left, box.x + size.x / 2}, Case{TextAlign::Center, box.x + box.w / 2},
                   Case{TextAlign::Right, box.x + box.w - size.x / 2}}) {
        TextStyle st = base;
        st.align = c.align;
        Image img = Draw([&](UiBatch& ui) { ui.DrawText("SURF", box, st); });
        Ink ink = InkIn(img);
        ASSERT_GT(ink.count, 200);
        EXPECT_NEAR((ink.x0 + ink.x1) / 2.0f, c.expectedCentreX, 5.0f) << "align " << static_cast<int>(c.align);
        EXPECT_NEAR(ink.x1 - ink.x0, size.x, 8.0f) << "drawn width matches the measure";
        EXPECT_NEAR((ink.y0 + ink.y1) / 2.0f, box.y + box.h / 2, 3.0f) << "capitals centred vertically";
    }
    // Outline and shadow add ink around the letters in their own colours.
    TextStyle fancy = base;
    fancy.outlinePx = 4;
    fancy.outlineColor = {1, 0, 0, 1};
    fancy.shadowOffsetPx = {0, 8};
    fancy.shadowColor = {0, 0, 1, 1};
    Image plain = Draw([&](UiBatch& ui) { ui.DrawText("SURF", box, base); });
    Image decorated = Draw([&](UiBatch& ui) { ui.DrawText("SURF", box, fancy); });
    int red = 0, blue = 0;
    for (int y = 0; y < decorated.height; ++y)
        for (int x = 0; x < decorated.width; ++x) {
            Rgb p = PixelAt(decorated, x, y);
            red += p.r > 200 && p.g < 60 && p.b < 60;
            blue += p.b > 200 && p.r < 60 && p.g < 60;
        }
    EXPECT_GT(red, 300);
    EXPECT_GT(blue, 100);
    EXPECT_GT(InkIn(decorated).count, InkIn(plain).count);
}

TEST_F(UiLayer, UnknownAndMalformedTextStillDraws) {
    // Unbaked codepoints and broken UTF-8 draw the '?' glyph instead of vanishing or crashing.
    Image img = Draw([](UiBatch& ui) { ui.DrawText("\xE4\xB8\x96 \xFF\xC3", Vector2{20, 100}, {.sizePx = 40}); });
    EXPECT_GT(InkIn(img).count, 100);
    EXPECT_EQ(r->Ui().MeasureText("", 40).x, 0.0f);
}

}  // namespace
}  // namespace swell::gl::test

namespace swell::gl::test {
namespace {

// Each rival's flag is its country's, simplified: sampled where the design tells it from the
// flags it could be taken for (the US from Liberia by its stripes and starred canton, South
// Africa from Gambia by its black hoist triangle and green Y, Brazil by its rhombus).
TEST_F(UiLayer, EveryNameTagFlagIsItsCountrysFlag) {
    enum Hue { Red, White, Blue, Green, Yellow, Black };
    auto hueOf = [](Rgb c) {
        const int r = c.r, g = c.g, b = c.b;
        if (r > 200 && g > 200 && b > 200) return White;
        if (r < 50 && g < 50 && b < 50) return Black;
        if (r > 180 && g > 150 && b < 90) return Yellow;
        if (r > 150 && g < 90 && b < 90) return Red;
        if (b > 100 && r < 60 && g < 110) return Blue;
        if (g > 100 && r < 60 && b < 110) return Green;
        return Hue(-1);
    };
    struct Point { float x, y; Hue hue; };
    struct Case { const char* code; std::vector<Point> points; };
    const Case cases[] = {
        // Samples stay 0.05 inside the edges, clear of the flag's thin dark outline.
        {"us", {{0.7f, 0.058f, Red}, {0.7f, 0.115f, White}, {0.7f, 0.94f, Red}, {0.36f, 0.5f, Blue}, {0.7f, 0.65f, Red},
                {0.7f, 0.58f, White}}},
        {"za", {{0.08f, 0.5f, Black}, {0.9f, 0.1f, Red}, {0.9f, 0.9f, Blue}, {0.8f, 0.5f, Green}, {0.33f, 0.5f, Yellow},
                {0.9f, 0.36f, White}, {0.9f, 0.64f, White}}},
        {"br", {{0.07f, 0.07f, Green}, {0.93f, 0.93f, Green}, {0.5f, 0.5f, Blue}, {0.5f, 0.18f, Yellow}, {0.15f, 0.5f, Yellow}}},
        {"au", {{0.9f, 0.93f, Blue}, {0.25f, 0.25f, Red}, {0.1f, 0.21f, White}, {0.1f, 0.1f, Blue}}},
        {"fr", {{0.15f, 0.5f, Blue}, {0.5f, 0.5f, White}, {0.85f, 0.5f, Red}}},
        {"mx", {{0.15f, 0.5f, Green}, {0.5f, 0.1f, White}, {0.85f, 0.5f, Red}}},
        {"jp", {{0.5f, 0.5f, Red}, {0.1f, 0.1f, White}, {0.9f, 0.88f, White}}},
        {"pt", {{0.15f, 0.1f, Green}, {0.8f, 0.1f, Red}, {0.4f, 0.5f, Yellow}}},
        {"es", {{0.5f, 0.1f, Red}, {0.5f, 0.5f, Yellow}, {0.5f, 0.9f, Red}}},
        {"id", {{0.5f, 0.25f, Red}, {0.5f, 0.75f, White}}},
    };
    constexpr float kX = 30, kY = 200, kW = 300, kH = 200;   // 3:2, so the flag fills the box (on 360 x 640)
    for (const Case& c : cases) {
        Image img = Draw([&](UiBatch& ui) { DrawFlagSprite(ui, std::string("flag_") + c.code, {kX, kY, kW, kH}, {1, 1, 1, 1}); });
        for (const Point& p : c.points) {
            const Rgb px = PixelAt(img, int(kX + kW * p.x), int(kY + kH * p.y));
            EXPECT_EQ(hueOf(px), p.hue) << c.code << " at (" << p.x << ", " << p.y << "): " << int(px.r) << "," << int(px.g)
                                        << "," << int(px.b);
        }
    }
}

}  // namespace
}  // namespace swell::gl::test
