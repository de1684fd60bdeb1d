/*
 * Passes a pointer press on to LevelController::StartLevel, or ignores it without a controller.
 */
#include "race/GameStarter.h"

#include "race/LevelController.h"

namespace swell {

void GameStarter::OnPointerDown(const PointerEventData&) {
    if (swell::LevelController* lc = LevelController.Get()) lc->StartLevel();
}

}  // namespace swell
