#include "platform/backend/gl/AdOverlayLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace swell::gl {
namespace {

Rect ToPixels(const Rect01& r, int width, int height) {
    return {r.x * float(width), r.y * float(height), r.w * float(width), r.h * float(height)};
}

// Text sizes follow the shorter screen side, so portrait and landscape read alike.
float Unit(int width, int height) { return float(std::min(width, height)) / 720.0f; }

const Color kInk{0.12f, 0.14f, 0.2f, 1};
const Color kMuted{0.45f, 0.48f, 0.55f, 1};

}  // namespace

void DrawAdBanner(UiBatch& ui, const BannerModel& banner, int width, int height) {
    if (!banner.visible) return;
    const Rect r = ToPixels(banner.rect, width, height);
    const float u = Unit(width, height);
    const Color bg{banner.backgroundColor.r, banner.backgroundColor.g, banner.backgroundColor.b, 1.0f};
    ui.DrawRect({.rect = r, .color = bg, .outlinePx = 1.5f * u, .outlineColor = {0.8f, 0.82f, 0.86f, 1}});
    // A small "Ad" badge at the left; the text centred in the banner, or in the room right of
    // the badge and smaller when the banner is too narrow for both (a phone held upright).
    const float badge = r.h * 0.5f;
    const Rect tag{r.x + r.h * 0.25f, r.y + (r.h - badge) * 0.5f, badge * 1.3f, badge};
    ui.DrawRect({.rect = tag, .color = {0.98f, 0.75f, 0.15f, 1}, .cornerRadiusPx = 4 * u});
    ui.DrawText("Ad", tag, {.sizePx = badge * 0.6f, .color = kInk, .align = TextAlign::Center, .verticalAlign = TextVAlign::Middle});
    Rect room = r;
    float size = r.h * 0.38f;
    const float margin = r.h * 0.25f;
    const float clear = (r.w * 0.5f - (tag.x + tag.w - r.x) - margin) * 2;   // centred text that misses the badge
    const float wide = ui.MeasureText(banner.text, size).x;
    if (wide > clear) {
        room = {tag.x + tag.w + margin, r.y, r.x + r.w - margin - (tag.x + tag.w + margin), r.h};
        if (wide > room.w && wide > 0) size *= room.w / wide;
    }
    ui.DrawText(banner.text, room, {.sizePx = size, .color = kInk, .align = TextAlign::Center, .verticalAlign = TextVAlign::Middle});
}

void DrawAdOverlay(UiBatch& ui, const AdOverlay& overlay, int width, int height, const AdOverlayIcons& icons) {
    if (!overlay.IsOpen()) return;
    const float w = float(width), h = float(height), u = Unit(width, height);
    const Rect screen{0, 0, w, h};
    char line[96];

    if (overlay.kind == AdOverlayKind::MediationDebugger) {
        ui.DrawRect({.rect = screen, .color = {0.96f, 0.97f, 0.98f, 1}});
        ui.DrawRect({.rect = {0, 0, w, 110 * u}, .color = {0.16f, 0.22f, 0.36f, 1}});
        ui.DrawText(overlay.title.empty() ? "Mediation Debugger" : overlay.title, Rect{28 * u, 0, w, 110 * u},
                    {.sizePx = 36 * u, .color = {1, 1, 1, 1}, .verticalAlign = TextVAlign::Middle});
        float y = 140 * u;
        for (const std::string& row : overlay.lines) {
            if (y > h - 40 * u) break;
            ui.DrawRect({.rect = {20 * u, y, w - 40 * u, 60 * u}, .color = {1, 1, 1, 1}, .cornerRadiusPx = 10 * u,
                         .outlinePx = 1.5f * u, .outlineColor = {0.85f, 0.87f, 0.9f, 1}});
            ui.DrawText(row, Rect{40 * u, y, w - 80 * u, 60 * u}, {.sizePx = 26 * u, .color = kInk, .verticalAlign = TextVAlign::Middle});
            y += 72 * u;
        }
    } else {
        // The ad itself: a dark page with a bright card, as a video ad would fill the screen.
        ui.DrawRect({.rect = screen, .color = {0.06f, 0.07f, 0.1f, 0.97f}});
        const Rect card{w * 0.1f, h * 0.3f, w * 0.8f, h * 0.34f};
        ui.DrawRect({.rect = card, .color = {0.22f, 0.55f, 0.95f, 1}, .cornerRadiusPx = 28 * u});
        const float icon = std::min(card.w, card.h) * 0.38f;
        ui.DrawSprite({.sprite = icons.video, .rect = {card.x + (card.w - icon) * 0.5f, card.y + card.h * 0.14f, icon, icon},
                       .color = {1, 1, 1, 1}});
        // The title shrinks to the card's width (with a margin) rather than running off the screen.
        const std::string title = overlay.title.empty() ? std::string("Advertisement") : overlay.title;
        float titleSize = 40 * u;
        const float titleWidth = ui.MeasureText(title, titleSize).x;
        if (titleWidth > card.w * 0.9f) titleSize *= card.w * 0.9f / titleWidth;
        ui.DrawText(title, Rect{card.x, card.y + card.h * 0.62f, card.w, card.h * 0.2f},
                    {.sizePx = titleSize, .color = {1, 1, 1, 1}, .align = TextAlign::Center, .verticalAlign = TextVAlign::Middle});
        // The countdown under the card.
        const int secs = int(std::ceil(std::max(0.0f, overlay.secondsLeft)));
        if (overlay.kind == AdOverlayKind::Rewarded)
            std::snprintf(line, sizeof line, overlay.rewardEarned ? "Reward earned!" : "Reward in %d s", secs);
        else
            std::snprintf(line, sizeof line, secs > 0 ? "You can close this ad in %d s" : "Tap X to close", secs);
        ui.DrawText(line, Rect{0, card.y + card.h + 30 * u, w, 60 * u},
                    {.sizePx = 30 * u, .color = {0.85f, 0.88f, 0.95f, 1}, .align = TextAlign::Center, .verticalAlign = TextVAlign::Middle});
    }

    // The close control: a round button at the model's rect; a countdown ring while it waits.
    const Rect c = ToPixels(overlay.closeRect, width, height);
    const float d = std::min(c.w, c.h);
    const Rect dot{c.x + (c.w - d) * 0.5f, c.y + (c.h - d) * 0.5f, d, d};
    const bool dark = overlay.kind == AdOverlayKind::MediationDebugger;
    if (overlay.closeAvailable) {
        ui.DrawSprite({.sprite = icons.disc, .rect = dot, .color = dark ? Color{0.3f, 0.34f, 0.42f, 1} : Color{1, 1, 1, 0.92f}});
        const float in = d * 0.28f;
        ui.DrawSprite({.sprite = icons.cross, .rect = {dot.x + in, dot.y + in, d - 2 * in, d - 2 * in},
                       .color = dark ? Color{1, 1, 1, 1} : kInk});
    } else {
        // The ring drains once a second around the seconds still to wait.
        const float left = std::max(0.0f, overlay.secondsLeft) - std::floor(std::max(0.0f, overlay.secondsLeft - 1e-4f));
        ui.DrawSprite({.sprite = icons.ring, .rect = dot, .color = kMuted});
        ui.DrawSprite({.sprite = icons.ring, .rect = dot, .color = {1, 1, 1, 1},
                       .fill = {.method = FillMethod::Radial, .amount = left}});
        std::snprintf(line, sizeof line, "%d", int(std::ceil(std::max(0.0f, overlay.secondsLeft))));
        ui.DrawText(line, dot, {.sizePx = d * 0.45f, .color = {1, 1, 1, 1}, .align = TextAlign::Center, .verticalAlign = TextVAlign::Middle});
    }
}

}  // namespace swell::gl
