// UI model: a Canvas lays out its descendants' RectTransforms in screen pixels.
// Layout: each RectTransform sits in its parent's rect by anchors (0..1 of the parent,
// y down), an offset and a size in reference pixels; the canvas scales reference pixels by
// the largest factor that keeps the reference rect on screen, so portrait and landscape both
// fit and anchored elements follow the screen edges. Drawing is the backend's; state only.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineContext.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace swell {

class Canvas final : public Behaviour<Canvas> {
public:
    Vector2 referenceResolution{720, 1280};
    int sortingOrder = 0;   // higher draws on top and takes the pointer first
    // The surface the UI is laid out in, in pixels: set by the backend for each frame it draws
    // (headless: the reference resolution). Kept in the current EngineContext; reads and
    // writes like a Vector2 (`Canvas::screenSize = {w, h};`).
    struct SurfaceSize {
        operator Vector2&() const { return EngineContext::Current().canvas.surface; }
        const SurfaceSize& operator=(const Vector2& v) const {
            EngineContext::Current().canvas.surface = v;
            return *this;
        }
    };
    static constexpr SurfaceSize screenSize{};
    // Pixels at each edge that the UI keeps clear (a phone's notch and home bar); set by the
    // backend, zero by default. Canvases lay out in the surface minus these.
    static ScreenInsets& SafeAreaInsets() { return EngineContext::Current().canvas.safeArea; }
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
    static const std::vector<RectTransform*>& Enabled() { return EngineContext::Current().canvas.enabledRects; }

private:
    // ScreenRect under `canvas` (found once for the whole chain: the parents share it).
    Rect RectIn(const Canvas* canvas, float scale) const;
};

}  // namespace swell
