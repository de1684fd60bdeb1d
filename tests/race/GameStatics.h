// The process-wide statics of the game, put back to their process-start values; shared by the
// race tests and the shop-policy run.
#pragma once
#include <cstdint>

#include "menus/MainMenuController.h"
#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "race/CoinController.h"
#include "race/GameManager.h"
#include "race/GameStats.h"
#include "race/LevelController.h"

namespace swell::test {

// The process-start values of every static the game keeps.
inline void ResetGameStatics(uint64_t seed) {
    GameStats::ResetForTests();
    GameManager::ResetForTests();
    LevelController::ResetForTests();
    CoinController::ResetForTests();
    TelemetryManager::ResetForTests();
    AdNetworkManager::ResetForTests();
    MainMenuController::ResetForTests();
    Input::Reset();
    Application::SetVSyncCount(1);
    Application::SetTargetFrameRate(-1);
    Random::Seed(seed);
}

}  // namespace swell::test
