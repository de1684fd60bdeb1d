#include "feedback/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "race/CoinController.h"

namespace swell {

bool WorldToScreen(const Camera& camera, Vector3 world, float width, float height, float& x, float& y) {
    const Transform& t = camera.transform();
    const Vector3 local = t.rotation().Inverse() * (world - t.position());   // looks along +z, y up
    if (local.z <= camera.nearClip) return false;
    const float tanHalf = std::tan(camera.fieldOfViewDegrees * 0.5f * 3.14159265f / 180.0f);
    const float aspect = width / std::max(height, 1.0f);
    x = (local.x / local.z / (tanHalf * aspect) * 0.5f + 0.5f) * width;
    y = (0.5f - local.y / local.z / tanHalf * 0.5f) * height;
    return true;
}

int CoinFlight::flying() const {
    int n = 0;
    for (const Flight& f : flights_) n += f.age >= 0;
    return n;
}

void CoinFlight::OnStart() {
    flights_.assign(sprites.size(), Flight{});
    for (Ref<RectTransform>& s : sprites)
        if (RectTransform* r = s.Get()) r->gameObject().SetActive(false);
    counted_ = CoinController::eatenCoins.size();
}

void CoinFlight::OnLateUpdate() {
    const auto& eaten = CoinController::eatenCoins;
    if (eaten.size() < counted_) counted_ = 0;   // a new level started the list again
    // Most frames no coin was picked up and none is in flight.
    if (counted_ == eaten.size() && flying() == 0) return;
    Canvas* c = canvas.Get();
    const float scale = c ? c->ScaleFactor() : 1.0f;
    // New pick-ups since the last frame: the coin is still there until the frame ends.
    for (; counted_ < eaten.size(); ++counted_) {
        GameObject* coin = eaten[counted_].Get();
        Camera* cam = camera.Get();
        float x = 0, y = 0;
        if (flights_.empty() || !coin || !cam ||
            !WorldToScreen(*cam, coin->transform.position(), float(Screen::Width()), float(Screen::Height()), x, y))
            continue;
        Flight& f = flights_[next_];
        RectTransform* sprite = sprites[next_].Get();
        next_ = (next_ + 1) % flights_.size();
        f = {x / scale, y / scale, 0};
        if (sprite) sprite->gameObject().SetActive(true);
    }
    RectTransform* goal = target.Get();
    if (!goal) return;
    // Most frames no coin is in flight: the counter's place on screen is not needed.
    if (std::none_of(flights_.begin(), flights_.end(), [](const Flight& f) { return f.age >= 0; })) return;
    const Rect g = goal->ScreenRect();
    const float toX = (g.x + g.h * 0.5f) / scale, toY = (g.y + g.h * 0.5f) / scale;   // the counter's coin icon
    const float dt = Time::UnscaledDeltaTime();
    for (size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        if (f.age < 0) continue;
        RectTransform* sprite = sprites[i].Get();
        if (!sprite) continue;
        f.age += dt;
        const float u = std::min(1.0f, f.age / flightSeconds);
        if (u >= 1) {
            f.age = -1;
            sprite->gameObject().SetActive(false);
            continue;
        }
        // A pop (bigger for the first fifth), then an eased sweep into the counter.
        const float ease = u * u * (3 - 2 * u);
        const float pop = u < 0.2f ? 1 + 0.4f * std::sin(u / 0.2f * 3.14159265f) : 1;
        sprite->anchoredPosition = {f.fromX + (toX - f.fromX) * ease, f.fromY + (toY - f.fromY) * ease};
        const float size = (40 - 12 * ease) * pop;
        sprite->sizeDelta = {size, size};
    }
}

}  // namespace swell
