// UI model: a Canvas lays out its descendants' RectTransforms in screen pixels.
// Layout: each RectTransform sits in its parent's rect by anchors (0..1 of the parent,
// y down), an offset and a size in reference pixels; the canvas scales reference pixels by
// the largest factor that keeps the reference rect on screen, so portrait and landscape both
// fit and anchored elements follow the screen edges. Drawing is the backend's; state only.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace swell {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;   // pixels, top left origin
    bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;   // pixels
};

class Canvas final : public Behaviour<Canvas> {
public:
    Vector2 referenceResolution{720, 1280};
    int sortingOrder = 0;   // higher draws on top and takes the pointer first
    // Screen size in pixels; set by the backend (headless: the reference resolution).
    static inline Vector2 screenSize{720, 1280};
    // Pixels at each edge that the UI keeps clear (a phone's notch and home bar); set by the
    // backend, zero by default. Canvases lay out in the screen minus these.
    static inline ScreenInsets safeAreaInsets{};
    static Rect SafeRect();
    float ScaleFactor() const;
};

class RectTransform final : public Behaviour<RectTransform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};   // in the parent rect, 0..1, y down
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // reference pixels from the anchor point to the pivot
    Vector2 sizeDelta{100, 100};     // reference pixels added to the anchors' span
    bool raycastTarget = true;       // takes pointer events

    // Screen rect, from the nearest Canvas above (the whole screen when none).
    Rect ScreenRect() const;
    Canvas* FindCanvas() const;

    // Enabled rects are listed for pointer hit tests (in enable order).
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<RectTransform*>& Enabled() { return enabled_; }

private:
    static inline std::vector<RectTransform*> enabled_;
};

}  // namespace swell
