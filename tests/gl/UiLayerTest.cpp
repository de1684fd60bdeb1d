// The 2D layer as pixels: fills, rounded corners, clipping, registered pictures and text
// placement. (The game's own pictures are checked in UiArtTest.)
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/SpriteRegistry.h"

namespace swell::gl::test {
namespace {

struct Ink {
    // The bounds are inclusive and start inverted, so the first pixel found sets all four. With
    // count 0 they mean nothing and must not be read.
    int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;   // bounds of non-background pixels
};

// Borrows the shared offscreen renderer for each test. Whatever a test sets on that renderer
// outlives the test unless TearDown undoes it.
class UiLayer : public ::testing::Test {
protected:
    void SetUp() override {
        Offscreen& o = SharedOffscreen(GlApiKind::Desktop);
        ASSERT_TRUE(o.context && o.renderer) << "offscreen EGL context: " << o.error;
        ctx = o.context.get();
        r = o.renderer.get();
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when r is still null.
        if (r) r->Ui().SetSprites(nullptr);   // the renderer is shared, the registries are the tests'
    }
    // Draws `ui` over black and reads the frame back.
    Image Draw(const std::function<void(UiBatch&)>& ui) { return DrawUiOverBlack(SharedOffscreen(GlApiKind::Desktop), ui); }
    // The sum lets one full channel count as ink (pure red gives 255) while a dark grey such as
    // 32, 32, 32 (96) stays background.
    static bool IsInk(Rgb c) { return c.r + c.g + c.b > 96; }
    // Scans a half-open rectangle, x1 and y1 excluded, cut to the image; the defaults therefore
    // cover the whole picture.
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
    // For radial fills origin 0 starts at the top and origin 1 at the right. Three quarters
    // clockwise from the right pass the bottom, the left and end at the top, so only the top-right
    // probe stays dark.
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
        // The centres of the four quarters: the square spans 80 to 280, so 130 and 230 lie 50
        // pixels from its edges and from the middle line at 180, where the fills are cut.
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
        // The clip has to go before the next rectangle, which lies outside it; otherwise the
        // zero-height check would pass whatever was drawn.
        ui.ClearClip();
        ui.DrawRect({.rect = {40, 450, 100, 0}, .color = {1, 1, 1, 1}});   // zero height: nothing
    });
    // The corner arc is centred on (80, 80) with radius 40, and (43, 43) is about 52 away from it,
    // so it falls outside the shape.
    EXPECT_FALSE(IsInk(PixelAt(img, 43, 43))) << "the corner is cut round";
    EXPECT_LT(ColorDistance(PixelAt(img, 140, 100), {255, 255, 255}), 2) << "inside is the fill colour";
    // Row 42 is 2 pixels below the top edge at 40, within the 6 pixel outline.
    EXPECT_LT(ColorDistance(PixelAt(img, 140, 42), {255, 0, 0}), 40) << "the border is the outline colour";
    EXPECT_TRUE(IsInk(PixelAt(img, 120, 350)));
    // The clip ends at x 140 while the green rectangle runs on to 320; starting at 141 leaves one
    // pixel for a soft edge.
    EXPECT_EQ(InkIn(img, 141, 300, 360, 400).count, 0) << "nothing past the clip rectangle";
    EXPECT_EQ(InkIn(img, 0, 420, 360, 640).count, 0);
}

// The backend draws a picture as the game registered it: its layers where they were put, in
// their own colours times the image's, at the picture's own proportions; a picture
// registered after the first frame is drawn too.
TEST_F(UiLayer, ARegisteredPictureShowsAsRegistered) {
    constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
    // A signed distance: negative inside, zero on the edge. Radius 1 reaches the sides of the
    // layer's box, whose coordinates run from -1 to 1.
    const auto disc = std::make_shared<const ShapeDistance>([](Vector2 p) { return std::sqrt(p.x * p.x + p.y * p.y) - 1.0f; });
    SpriteLayer centre = SpriteLayer::ShapeIn(disc, kGreen, {0.5f, 0.5f, 0.5f, 0.5f});
    // Sizes the layer by the card's height on both axes: half of 140 is a disc 70 across, radius
    // 35. The probe at x 225 is 45 from the centre at 180, so it shows blue; half the width would
    // give a disc 140 across that covers it.
    centre.squareByHeight = true;
    SpriteRegistry registry;
    ASSERT_TRUE(registry.Register(SpriteId{7}, {.name = "card", .aspect = 2.0f, .layers = {
        SpriteLayer::Fill({0, 0, 0.5f, 1}, kRed), SpriteLayer::Fill({0.5f, 0, 0.5f, 1}, kBlue), centre}}));
    r->Ui().SetSprites(&registry);

    // A 280 x 280 box holds the 2:1 card as 280 x 140, centred: y 170..310.
    const Rect box{40, 100, 280, 280};
    struct Probe { int x, y; Rgb white, yellow; const char* what; };
    const Probe probes[] = {
        {80, 200, {255, 0, 0}, {255, 0, 0}, "the left half is red"},
        {290, 280, {0, 0, 255}, {0, 0, 0}, "the right half is blue (black under a yellow image)"},
        {180, 240, {0, 255, 0}, {0, 255, 0}, "the disc at the centre is green"},
        {225, 240, {0, 0, 255}, {0, 0, 0}, "the disc is round, half the card's height across (not half its width)"},
        {170, 195, {255, 0, 0}, {255, 0, 0}, "above the disc the card shows again"},
        {180, 140, {0, 0, 0}, {0, 0, 0}, "above the card nothing: it keeps its proportions"},
    };
    // The image colour multiplies each layer. Yellow has no blue, so the blue half turns black
    // while red and green stay as they are.
    for (Color tint : {Color{1, 1, 1, 1}, Color{1, 1, 0, 1}}) {
        const Image img = Draw([&](UiBatch& ui) { ui.DrawSprite({.sprite = SpriteId{7}, .rect = box, .color = tint}); });
        for (const Probe& p : probes) {
            const Rgb want = tint.b > 0 ? p.white : p.yellow;
            EXPECT_LT(ColorDistance(PixelAt(img, p.x, p.y), want), 8) << p.what << ", image colour blue " << tint.b;
        }
    }

    // SetSprites is not called again: the renderer has to pick up the new picture through the
    // registry pointer it already holds.
    ASSERT_TRUE(registry.Register(SpriteId{8}, {.name = "dot", .layers = {SpriteLayer::ShapeIn(
        std::make_shared<const ShapeDistance>([](Vector2 p) { return std::sqrt(p.x * p.x + p.y * p.y) - 0.5f; }), kGreen)}}));
    const Image dot = Draw([&](UiBatch& ui) { ui.DrawSprite({.sprite = SpriteId{8}, .rect = {100, 200, 160, 160}}); });
    EXPECT_LT(ColorDistance(PixelAt(dot, 180, 280), {0, 255, 0}), 8) << "a picture registered later is drawn";
    EXPECT_LT(ColorDistance(PixelAt(dot, 110, 210), {0, 0, 0}), 8) << "only its shape";
}

// A sprite id nobody registered (or no registry at all) is a plain rectangle in the image's
// colour, and says so once in the log, not once a frame.
TEST_F(UiLayer, AnUnregisteredSpriteIsAPlainRectangleAndOneError) {
    MemoryLogSink log;
    // Added before the first draw, since the error is expected only once. The sink is a local, so
    // it must be removed before it goes out of scope.
    Log::AddSink(&log);
    SpriteRegistry empty;
    // The casts give both list elements one type, without which the loop's list could not be
    // deduced.
    for (const SpriteRegistry* registry : {static_cast<const SpriteRegistry*>(&empty), static_cast<const SpriteRegistry*>(nullptr)}) {
        r->Ui().SetSprites(registry);
        for (int frame = 0; frame < 2; ++frame) {
            const Image img = Draw([](UiBatch& ui) { ui.DrawSprite({.sprite = SpriteId{999}, .rect = {100, 200, 100, 60}, .color = {1, 1, 0, 1}}); });
            EXPECT_LT(ColorDistance(PixelAt(img, 102, 202), {255, 255, 0}), 8) << "filled to its corners";
            EXPECT_LT(ColorDistance(PixelAt(img, 150, 230), {255, 255, 0}), 8);
            // The rectangle's outline is 320 pixels long, so a tolerance of 400 allows about one
            // pixel of softness all round.
            EXPECT_NEAR(InkIn(img).count, 100 * 60, 400) << "and nothing else";
        }
    }
    Log::RemoveSink(&log);
    // One error for four draws: two frames with the empty registry and two with none.
    EXPECT_EQ(log.Count("sprite 999 is not registered"), 1);
    EXPECT_FALSE(empty.Register(kPlainRect, {.name = "square"})) << "the plain rectangle is not the game's to change";
}

TEST_F(UiLayer, TextAlignsInItsBoxAndMeasuresWhatItDraws) {
    const Rect box{20, 100, 320, 80};
    const TextStyle base{.sizePx = 40, .color = {1, 1, 1, 1}, .verticalAlign = TextVAlign::Middle};
    const Vector2 size = r->Ui().MeasureText("SURF", 40);
    EXPECT_GT(size.x, 60);
    // The tolerance leaves room for spacing where the two words join.
    EXPECT_NEAR(r->Ui().MeasureText("SURFSURF", 40).x, 2 * size.x, 4.0f);
    EXPECT_GT(r->Ui().MeasureText("A\nB", 40).y, 1.8f * r->Ui().MeasureText("A", 40).y);

    struct Case {
        TextAlign align;
        float expectedCentreX;
    };
    // The expected value is the middle of the drawn word, not its starting edge: for centred text
    // 20 + 320 / 2 = 180, for the other two half the measured width in from the box's side.
    for (Case c : {Case{TextAlign::Left, box.x + size.x / 2}, Case{TextAlign::Center, box.x + box.w / 2},
                   Case{TextAlign::Right, box.x + box.w - size.x / 2}}) {
        TextStyle st = base;
        st.align = c.align;
        Image img = Draw([&](UiBatch& ui) { ui.DrawText("SURF", box, st); });
        Ink ink = InkIn(img);
        // Fatal, because the bounds below are meaningless when nothing was drawn.
        ASSERT_GT(ink.count, 200);
        EXPECT_NEAR((ink.x0 + ink.x1) / 2.0f, c.expectedCentreX, 5.0f) << "align " << static_cast<int>(c.align);
        EXPECT_NEAR(ink.x1 - ink.x0, size.x, 8.0f) << "drawn width matches the measure";
        EXPECT_NEAR((ink.y0 + ink.y1) / 2.0f, box.y + box.h / 2, 3.0f) << "capitals centred vertically";
    }
    // Outline and shadow add ink around the letters in their own colours.
    TextStyle fancy = base;
    fancy.outlinePx = 4;
    fancy.outlineColor = {1, 0, 0, 1};
    // The shadow sits 8 pixels lower than the letters, more than the 4 pixel outline, so some of
    // its blue shows below the red.
    fancy.shadowOffsetPx = {0, 8};
    fancy.shadowColor = {0, 0, 1, 1};
    Image plain = Draw([&](UiBatch& ui) { ui.DrawText("SURF", box, base); });
    Image decorated = Draw([&](UiBatch& ui) { ui.DrawText("SURF", box, fancy); });
    int red = 0, blue = 0;
    for (int y = 0; y < decorated.height; ++y)
        for (int x = 0; x < decorated.width; ++x) {
            Rgb p = PixelAt(decorated, x, y);
            // Each test adds 0 or 1. White letters fail both because all their channels are high,
            // and blended edge pixels mostly drop out too.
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
    // This shows that something was drawn, not which glyph it was.
    EXPECT_GT(InkIn(img).count, 100);
    // Compared exactly: with no glyphs there is no width to add up and so no rounding.
    EXPECT_EQ(r->Ui().MeasureText("", 40).x, 0.0f);
}

}  // namespace
}  // namespace swell::gl::test
