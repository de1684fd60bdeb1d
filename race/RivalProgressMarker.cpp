/*
 * Places the rival's progress marker in the late update, doing nothing while the bar, finish or
 * player is absent.
 */
#include "race/RivalProgressMarker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Scrollbar.h"
#include "race/LevelController.h"
#include "racers/PlayerController.h"

namespace swell {

void RivalProgressMarker::OnLateUpdate() {
    LevelController* lc = level.Get();
    Scrollbar* bar = marker.Get();
    Transform* finish = lc ? lc->Finish.Get() : nullptr;
    Transform* player = lc ? lc->Player.Get() : nullptr;
    if (!bar || !finish || !player) return;
    for (const Ref<PlayerController>& r : LevelController::PlayerControllers) {
        PlayerController* racer = r.Get();
        GameObject* own = racer ? racer->Player.Get() : nullptr;
        if (!own || &own->transform == player) continue;
        const float span = finish->position().x - lc->_startX;
        // Without a positive span the division below has no meaning, so the marker keeps its
        // value.
        if (span <= 0) return;
        // From start 0 to finish 3600, a rival at 2700 gives 1 - 900 / 3600 = 0.75.
        bar->value = std::clamp(1 - (finish->position().x - own->transform.position().x) / span, 0.0f, 1.0f);
        return;
    }
}

}  // namespace swell
