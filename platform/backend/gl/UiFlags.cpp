#include "platform/backend/gl/UiFlags.h"

#include <algorithm>
#include <cmath>

namespace swell::gl {
namespace {

Color Mul(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{0.8f, 0.1f, 0.15f, 1};
constexpr Color kBlue{0.0f, 0.2f, 0.55f, 1};
constexpr Color kGreen{0.0f, 0.55f, 0.25f, 1};
constexpr Color kYellow{1.0f, 0.8f, 0.0f, 1};

struct Painter {
    UiBatch& ui;
    Rect r;
    Color tint;
    // Part of the flag, in fractions of its rect.
    void Fill(float x, float y, float w, float h, Color c) const {
        ui.DrawRect({.rect = {r.x + r.w * x, r.y + r.h * y, r.w * w, r.h * h}, .color = Mul(c, tint)});
    }
    void Sprite(UiSprite s, float cx, float cy, float size, Color c) const {
        const float d = r.h * size;
        ui.DrawSprite({.sprite = s, .rect = {r.x + r.w * cx - d * 0.5f, r.y + r.h * cy - d * 0.5f, d, d}, .color = Mul(c, tint)});
    }
    // A triangle from the hoist (x = 0, spanning y0..y1) to its apex at (depth, middle), in
    // thin upright slices: at flag size the steps are below a pixel.
    void HoistTriangle(float y0, float y1, float depth, Color c) const {
        constexpr int kSlices = 24;
        for (int i = 0; i < kSlices; ++i) {
            const float t = (float(i) + 0.5f) / float(kSlices), half = (y1 - y0) * 0.5f * (1 - t);
            Fill(depth * float(i) / kSlices, (y0 + y1) * 0.5f - half, depth / kSlices + 0.002f, 2 * half, c);
        }
    }
    // A rhombus centred at (cx, cy) with the given half-width and half-height, in thin bands.
    void Rhombus(float cx, float cy, float hw, float hh, Color c) const {
        constexpr int kBands = 24;
        for (int i = 0; i < kBands; ++i) {
            const float t = (float(i) + 0.5f) / float(kBands) * 2 - 1, w = hw * (1 - std::abs(t));
            Fill(cx - w, cy - hh + 2 * hh * float(i) / kBands, 2 * w, 2 * hh / kBands + 0.002f, c);
        }
    }
    void Vertical(Color a, Color b, Color c) const {
        Fill(0, 0, 1.0f / 3, 1, a);
        Fill(1.0f / 3, 0, 1.0f / 3, 1, b);
        Fill(2.0f / 3, 0, 1.0f / 3, 1, c);
    }
};

}  // namespace

bool DrawFlagSprite(UiBatch& ui, std::string_view sprite, Rect rect, Color tint) {
    if (sprite.substr(0, 5) != "flag_") return false;
    const std::string_view code = sprite.substr(5);
    // Flags are 3:2; fit one into the rect, centred.
    Rect r = rect;
    if (r.w > r.h * 1.5f) r = {r.x + (r.w - r.h * 1.5f) * 0.5f, r.y, r.h * 1.5f, r.h};
    else r = {r.x, r.y + (r.h - r.w / 1.5f) * 0.5f, r.w, r.w / 1.5f};
    const Painter p{ui, r, tint};
    if (code == "fr") {
        p.Vertical(kBlue, kWhite, kRed);
    } else if (code == "mx") {
        p.Vertical(kGreen, kWhite, kRed);
        p.Sprite(UiSprite::Circle, 0.5f, 0.5f, 0.3f, {0.55f, 0.35f, 0.15f, 1});
    } else if (code == "jp") {
        p.Fill(0, 0, 1, 1, kWhite);
        p.Sprite(UiSprite::Circle, 0.5f, 0.5f, 0.6f, kRed);
    } else if (code == "us") {
        // Thirteen stripes, red first; the blue canton over the top seven, rows of stars on it.
        for (int i = 0; i < 13; ++i) p.Fill(0, i / 13.0f, 1, 1 / 13.0f, i % 2 ? kWhite : kRed);
        p.Fill(0, 0, 0.4f, 7 / 13.0f, kBlue);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col)
                p.Sprite(UiSprite::Star, 0.045f + 0.078f * float(col) + (row % 2) * 0.039f, 0.07f + 0.13f * float(row), 0.1f, kWhite);
    } else if (code == "br") {
        p.Fill(0, 0, 1, 1, kGreen);
        p.Rhombus(0.5f, 0.5f, 0.415f, 0.415f, kYellow);   // its points 1.7/20 of the width from the edges
        p.Sprite(UiSprite::Circle, 0.5f, 0.5f, 0.5f, kBlue);
    } else if (code == "au") {
        // The Union canton (its crosses; the diagonals left out at this size), the Commonwealth
        // star under it and the Southern Cross on the fly.
        p.Fill(0, 0, 1, 1, kBlue);
        p.Fill(0, 0.2f, 0.5f, 0.1f, kWhite);
        p.Fill(0.2f, 0, 0.1f, 0.5f, kWhite);
        p.Fill(0, 0.225f, 0.5f, 0.05f, kRed);
        p.Fill(0.225f, 0, 0.05f, 0.5f, kRed);
        p.Sprite(UiSprite::Star, 0.25f, 0.75f, 0.3f, kWhite);
        p.Sprite(UiSprite::Star, 0.75f, 0.2f, 0.15f, kWhite);
        p.Sprite(UiSprite::Star, 0.62f, 0.46f, 0.15f, kWhite);
        p.Sprite(UiSprite::Star, 0.87f, 0.4f, 0.15f, kWhite);
        p.Sprite(UiSprite::Star, 0.75f, 0.84f, 0.15f, kWhite);
        p.Sprite(UiSprite::Star, 0.8f, 0.58f, 0.08f, kWhite);
    } else if (code == "pt") {
        p.Fill(0, 0, 0.4f, 1, kGreen);
        p.Fill(0.4f, 0, 0.6f, 1, kRed);
        p.Sprite(UiSprite::Circle, 0.4f, 0.5f, 0.4f, kYellow);
    } else if (code == "es") {
        p.Fill(0, 0, 1, 1, kRed);
        p.Fill(0, 0.25f, 1, 0.5f, kYellow);
    } else if (code == "id") {
        p.Fill(0, 0, 1, 0.5f, kRed);
        p.Fill(0, 0.5f, 1, 0.5f, kWhite);
    } else if (code == "za") {
        // Red over blue, the green Y bordered in white from the hoist, the black triangle in
        // its fork bordered in gold.
        p.Fill(0, 0, 1, 0.5f, kRed);
        p.Fill(0, 0.5f, 1, 0.5f, kBlue);
        p.HoistTriangle(0, 1, 0.5f, kWhite);
        p.Fill(0, 1.0f / 3, 1, 1.0f / 3, kWhite);
        p.HoistTriangle(0.08f, 0.92f, 0.44f, kGreen);
        p.Fill(0, 0.4f, 1, 0.2f, kGreen);
        p.HoistTriangle(0.2f, 0.8f, 0.36f, kYellow);
        p.HoistTriangle(0.27f, 0.73f, 0.3f, {0, 0, 0, 1});
    } else {
        p.Fill(0, 0, 1, 1, {0.7f, 0.72f, 0.76f, 1});
    }
    // A thin dark edge keeps white flags visible on white.
    ui.DrawRect({.rect = r, .color = {0, 0, 0, 0}, .outlinePx = std::max(1.0f, r.h * 0.04f),
                 .outlineColor = Mul({0.1f, 0.12f, 0.2f, 0.35f}, tint)});
    return true;
}

}  // namespace swell::gl
