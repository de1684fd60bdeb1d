#include "platform/backend/gl/UiFlags.h"

#include <algorithm>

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
        for (int i = 0; i < 7; ++i) p.Fill(0, i / 7.0f, 1, 1 / 7.0f, i % 2 ? kWhite : kRed);
        p.Fill(0, 0, 0.42f, 4 / 7.0f, kBlue);
        p.Sprite(UiSprite::Star, 0.21f, 2 / 7.0f, 0.3f, kWhite);
    } else if (code == "br") {
        p.Fill(0, 0, 1, 1, kGreen);
        p.Sprite(UiSprite::Circle, 0.5f, 0.5f, 0.85f, kYellow);
        p.Sprite(UiSprite::Circle, 0.5f, 0.5f, 0.45f, kBlue);
    } else if (code == "au") {
        p.Fill(0, 0, 1, 1, kBlue);
        p.Fill(0, 0, 0.5f, 0.5f, {0.15f, 0.3f, 0.65f, 1});
        p.Sprite(UiSprite::Star, 0.25f, 0.75f, 0.3f, kWhite);
        p.Sprite(UiSprite::Star, 0.75f, 0.3f, 0.2f, kWhite);
        p.Sprite(UiSprite::Star, 0.75f, 0.72f, 0.2f, kWhite);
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
        p.Fill(0, 0, 1, 0.5f, kRed);
        p.Fill(0, 0.5f, 1, 0.5f, kBlue);
        p.Fill(0, 0.36f, 1, 0.28f, kWhite);
        p.Fill(0, 0.42f, 1, 0.16f, kGreen);
    } else {
        p.Fill(0, 0, 1, 1, {0.7f, 0.72f, 0.76f, 1});
    }
    // A thin dark edge keeps white flags visible on white.
    ui.DrawRect({.rect = r, .color = {0, 0, 0, 0}, .outlinePx = std::max(1.0f, r.h * 0.04f),
                 .outlineColor = Mul({0.1f, 0.12f, 0.2f, 0.35f}, tint)});
    return true;
}

}  // namespace swell::gl
