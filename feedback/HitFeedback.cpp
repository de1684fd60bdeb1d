/*
 * Compares the character's obstacle clock with last frame's reading to detect a hit, then shakes
 * the camera and fades a tint out over the following frames. The start call must come first, as it
 * stores the first reading and the base colours that each tint is mixed from.
 */
#include "feedback/HitFeedback.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "racers/CameraController.h"
#include "racers/Character.h"

namespace swell {

void HitFeedback::OnStart() {
    if (Character* c = character.Get()) lastPeriod_ = c->ObstacleTimePeriod();
    flashed_.clear();
    GameObject* m = model.Get();
    if (!m) return;
    ObjectVector<Renderer*> mine, all;   // object memory, as the rest of the level
    m->GetComponentsInChildren(mine, true);
    gameObject().scene().FindComponentsInScene(all);
    for (Renderer* r : mine)
        for (const MaterialPtr& mat : r->GetSharedMaterials()) {
            if (!mat) continue;
            // A material also found on a renderer outside the model is left out, since tinting it
            // would recolour that object too.
            bool own = true;
            for (Renderer* other : all) {
                if (std::find(mine.begin(), mine.end(), other) != mine.end()) continue;
                const auto& list = other->GetSharedMaterials();
                if (std::find(list.begin(), list.end(), mat) != list.end()) own = false;
            }
            const bool seen = std::any_of(flashed_.begin(), flashed_.end(), [&](const Flashed& f) { return f.material == mat; });
            if (own && !seen) flashed_.push_back({mat, mat->color()});
        }
}

void HitFeedback::OnLateUpdate() {
    if (Character* c = character.Get()) {
        const float period = c->ObstacleTimePeriod();
        // The clock dropping, say from 3.2 to 0.02, means it restarted.
        if (period < lastPeriod_) {
            ++hits_;
            flashLeft_ = flashSeconds;
            if (CameraController* cam = camera.Get()) cam->Shake(shakeSeconds, shakeAmplitude);
        }
        lastPeriod_ = period;
    }
    if (flashLeft_ <= 0) return;
    flashLeft_ -= Time::DeltaTime();
    // With 0.25 s and 0.1 s frames the amounts are 0.6, 0.2 and 0; the final 0 restores the base
    // colours.
    Tint(flashLeft_ > 0 ? flashLeft_ / flashSeconds : 0.0f);
}

void HitFeedback::Tint(float amount) {
    for (Flashed& f : flashed_) f.material->SetColor(Color::Lerp(f.base, flashColor, amount));
}

}  // namespace swell
