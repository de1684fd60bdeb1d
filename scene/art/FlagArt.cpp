#include "scene/art/FlagArt.h"

#include <cmath>
#include <iterator>

#include "platform/core/Log.h"
#include "scene/art/UiArt.h"

namespace swell {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{0.8f, 0.1f, 0.15f, 1};
constexpr Color kBlue{0.0f, 0.2f, 0.55f, 1};
constexpr Color kGreen{0.0f, 0.55f, 0.25f, 1};
constexpr Color kYellow{1.0f, 0.8f, 0.0f, 1};

// Builds one flag's layers, in fractions of the flag (y down).
struct Painter {
    std::shared_ptr<const ShapeDistance> circle, star;
    SpriteArt art;

    void Fill(float x, float y, float w, float h, Color c) { art.layers.push_back(SpriteLayer::Fill({x, y, w, h}, c)); }
    // A disc or star `size` flag heights across, centred at (cx, cy).
    void Place(const std::shared_ptr<const ShapeDistance>& shape, float cx, float cy, float size, Color c) {
        SpriteLayer layer = SpriteLayer::ShapeIn(shape, c, {cx, cy, size, size});
        layer.squareByHeight = true;
        art.layers.push_back(std::move(layer));
    }
    void Disc(float cx, float cy, float size, Color c) { Place(circle, cx, cy, size, c); }
    void Star(float cx, float cy, float size, Color c) { Place(star, cx, cy, size, c); }
    // A triangle from the hoist (x = 0, spanning y0..y1) to its apex at (depth, middle), in
    // thin upright slices: at flag size the steps are below a pixel.
    void HoistTriangle(float y0, float y1, float depth, Color c) {
        constexpr int kSlices = 24;
        for (int i = 0; i < kSlices; ++i) {
            const float t = (float(i) + 0.5f) / float(kSlices), half = (y1 - y0) * 0.5f * (1 - t);
            Fill(depth * float(i) / kSlices, (y0 + y1) * 0.5f - half, depth / kSlices + 0.002f, 2 * half, c);
        }
    }
    // A rhombus centred at (cx, cy) with the given half-width and half-height, in thin bands.
    void Rhombus(float cx, float cy, float hw, float hh, Color c) {
        constexpr int kBands = 24;
        for (int i = 0; i < kBands; ++i) {
            const float t = (float(i) + 0.5f) / float(kBands) * 2 - 1, w = hw * (1 - std::abs(t));
            Fill(cx - w, cy - hh + 2 * hh * float(i) / kBands, 2 * w, 2 * hh / kBands + 0.002f, c);
        }
    }
    void Vertical(Color a, Color b, Color c) {
        Fill(0, 0, 1.0f / 3, 1, a);
        Fill(1.0f / 3, 0, 1.0f / 3, 1, b);
        Fill(2.0f / 3, 0, 1.0f / 3, 1, c);
    }
};

void DrawUs(Painter& p) {
    // Thirteen stripes, red first; the blue canton over the top seven, rows of stars on it.
    for (int i = 0; i < 13; ++i) p.Fill(0, i / 13.0f, 1, 1 / 13.0f, i % 2 ? kWhite : kRed);
    p.Fill(0, 0, 0.4f, 7 / 13.0f, kBlue);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            p.Star(0.045f + 0.078f * float(col) + (row % 2) * 0.039f, 0.07f + 0.13f * float(row), 0.1f, kWhite);
}
void DrawBr(Painter& p) {
    p.Fill(0, 0, 1, 1, kGreen);
    p.Rhombus(0.5f, 0.5f, 0.415f, 0.415f, kYellow);   // its points 1.7/20 of the width from the edges
    p.Disc(0.5f, 0.5f, 0.5f, kBlue);
}
void DrawAu(Painter& p) {
    // The Union canton (its crosses; the diagonals left out at this size), the Commonwealth
    // star under it and the Southern Cross on the fly.
    p.Fill(0, 0, 1, 1, kBlue);
    p.Fill(0, 0.2f, 0.5f, 0.1f, kWhite);
    p.Fill(0.2f, 0, 0.1f, 0.5f, kWhite);
    p.Fill(0, 0.225f, 0.5f, 0.05f, kRed);
    p.Fill(0.225f, 0, 0.05f, 0.5f, kRed);
    p.Star(0.25f, 0.75f, 0.3f, kWhite);
    p.Star(0.75f, 0.2f, 0.15f, kWhite);
    p.Star(0.62f, 0.46f, 0.15f, kWhite);
    p.Star(0.87f, 0.4f, 0.15f, kWhite);
    p.Star(0.75f, 0.84f, 0.15f, kWhite);
    p.Star(0.8f, 0.58f, 0.08f, kWhite);
}
void DrawFr(Painter& p) { p.Vertical(kBlue, kWhite, kRed); }
void DrawJp(Painter& p) {
    p.Fill(0, 0, 1, 1, kWhite);
    p.Disc(0.5f, 0.5f, 0.6f, kRed);
}
void DrawPt(Painter& p) {
    p.Fill(0, 0, 0.4f, 1, kGreen);
    p.Fill(0.4f, 0, 0.6f, 1, kRed);
    p.Disc(0.4f, 0.5f, 0.4f, kYellow);
}
void DrawZa(Painter& p) {
    // Red over blue, the green Y bordered in white from the hoist, the black triangle in its
    // fork bordered in gold.
    p.Fill(0, 0, 1, 0.5f, kRed);
    p.Fill(0, 0.5f, 1, 0.5f, kBlue);
    p.HoistTriangle(0, 1, 0.5f, kWhite);
    p.Fill(0, 1.0f / 3, 1, 1.0f / 3, kWhite);
    p.HoistTriangle(0.08f, 0.92f, 0.44f, kGreen);
    p.Fill(0, 0.4f, 1, 0.2f, kGreen);
    p.HoistTriangle(0.2f, 0.8f, 0.36f, kYellow);
    p.HoistTriangle(0.27f, 0.73f, 0.3f, {0, 0, 0, 1});
}
void DrawEs(Painter& p) {
    p.Fill(0, 0, 1, 1, kRed);
    p.Fill(0, 0.25f, 1, 0.5f, kYellow);
}
void DrawId(Painter& p) {
    p.Fill(0, 0, 1, 0.5f, kRed);
    p.Fill(0, 0.5f, 1, 0.5f, kWhite);
}
void DrawMx(Painter& p) {
    p.Vertical(kGreen, kWhite, kRed);
    p.Disc(0.5f, 0.5f, 0.3f, {0.55f, 0.35f, 0.15f, 1});
}
void DrawUnknown(Painter& p) { p.Fill(0, 0, 1, 1, {0.7f, 0.72f, 0.76f, 1}); }

struct Flag {
    std::string_view name;
    void (*draw)(Painter&);
};
constexpr Flag kFlags[] = {
    {"flag_unknown", DrawUnknown}, {"flag_us", DrawUs}, {"flag_br", DrawBr}, {"flag_au", DrawAu},
    {"flag_fr", DrawFr},           {"flag_jp", DrawJp}, {"flag_pt", DrawPt}, {"flag_za", DrawZa},
    {"flag_es", DrawEs},           {"flag_id", DrawId}, {"flag_mx", DrawMx},
};
constexpr uint16_t kFirstFlagId = 32;   // after UiArt's ids

}  // namespace

SpriteId FlagSprite(std::string_view name) {
    for (size_t i = 1; i < std::size(kFlags); ++i)
        if (kFlags[i].name == name) return SpriteId{uint16_t(kFirstFlagId + i)};
    return SpriteId{kFirstFlagId};   // the neutral grey flag
}

void RegisterFlagArt(SpriteRegistry& registry) {
    auto firstShape = [&](SpriteId id) {
        const SpriteArt* art = registry.Find(id);
        return art && !art->layers.empty() ? art->layers[0].shape : nullptr;
    };
    const std::shared_ptr<const ShapeDistance> circle = firstShape(UiArt::Circle), star = firstShape(UiArt::Star);
    if (!circle || !star) {
        Log::Error("ui: the flags need the circle and star sprites registered first; no flags");
        return;
    }
    for (size_t i = 0; i < std::size(kFlags); ++i) {
        Painter p{circle, star, {.name = std::string(kFlags[i].name), .aspect = 1.5f}};
        kFlags[i].draw(p);
        SpriteLayer edge = SpriteLayer::Fill({0, 0, 1, 1}, {0, 0, 0, 0});
        edge.outline = 0.04f;
        edge.outlineColor = {0.1f, 0.12f, 0.2f, 0.35f};
        p.art.layers.push_back(std::move(edge));
        registry.Register(SpriteId{uint16_t(kFirstFlagId + i)}, std::move(p.art));
    }
}

}  // namespace swell
