#include "race/GameManager.h"

#include "platform/core/Scene.h"
#include "race/CoinController.h"
#include "race/GameStats.h"
#include "race/SaturatingInt.h"
#include "racers/HumanController.h"

namespace swell {

namespace {

// The player's racer in the running scene; nullptr when the scene has none (the stored
// upgrade is raised all the same).
HumanController* PlayerRacer() {
    Scene* scene = Scene::Current();
    GameObject* player = scene ? scene->FindObjectByName("Player1") : nullptr;
    return player ? player->GetComponent<HumanController>() : nullptr;
}

}  // namespace

void GameManager::GetRewarded() {
    if (Getx5) {
        GameStats::AddCoins(SaturatingMul(4, CoinController::Coins));
        Getx5 = false;
    }
    if (upSpeed) {
        GameStats::SetSpeedLevel(SaturatingAdd(GameStats::SpeedLevel(), 1));
        if (HumanController* racer = PlayerRacer()) racer->bonusSpeed = SaturatingAdd(racer->bonusSpeed, 1);
        upSpeed = false;
    }
    if (upJump) {
        GameStats::SetJumpLevel(SaturatingAdd(GameStats::JumpLevel(), 1));
        if (HumanController* racer = PlayerRacer()) racer->bonusHeihgtWave = SaturatingAdd(racer->bonusHeihgtWave, 1);
        upJump = false;
    }
}

void GameManager::ResetForTests() { Getx5 = upSpeed = upJump = false; }

}  // namespace swell
