/*
 * Works out screen rects on demand and caches none, so a changed surface or inset shows in the
 * next call. ScreenRect finds the canvas and scale once, then RectIn climbs the parents and
 * resolves each rect on the way back. OnEnable and OnDisable keep the shared list of enabled
 * rects.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace swell {

float Canvas::ScaleFactor() const {
    // Fit: reference rects stay on screen in portrait and landscape alike; anchors stretch.
    const Rect safe = SafeRect();
    return std::min(safe.w / referenceResolution.x, safe.h / referenceResolution.y);
}

Rect Canvas::SafeRect() {
    const Vector2& screen = screenSize;
    const ScreenInsets& in = SafeAreaInsets();
    // At least one pixel, so insets larger than the surface never give a zero or negative size.
    const float w = std::max(1.0f, screen.x - in.left - in.right);
    const float h = std::max(1.0f, screen.y - in.top - in.bottom);
    return {in.left, in.top, w, h};
}

void RectTransform::OnEnable() { EngineContext::Current().canvas.enabledRects.push_back(this); }
void RectTransform::OnDisable() {
    auto& rects = EngineContext::Current().canvas.enabledRects;
    rects.erase(std::remove(rects.begin(), rects.end(), this), rects.end());
}

Canvas* RectTransform::FindCanvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = FindCanvas();
    return RectIn(canvas, canvas ? canvas->ScaleFactor() : 1.0f);
}

Rect RectTransform::RectIn(const Canvas* canvas, float scale) const {
    Rect parent = Canvas::SafeRect();
    // A parent without a RectTransform ends the climb: the safe rect is used, even if a
    // grandparent has one.
    Transform* p = transform().parent();
    // Unless this object holds the canvas, the parent's nearest canvas is this one's.
    if (p && !(canvas && &canvas->gameObject() == &gameObject()))
        if (auto* prt = p->gameObject().GetComponent<RectTransform>()) parent = prt->RectIn(canvas, scale);
    float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
    float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x * scale;
    float h = (ay1 - ay0) + sizeDelta.y * scale;
    // With default anchors, pivot and size in a parent 1080 wide at x 0, scale 1.5: px = 540, w =
    // 150, left edge 465.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * scale;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * scale;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

}  // namespace swell
