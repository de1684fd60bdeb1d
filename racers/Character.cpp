#include "racers/Character.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "race/CoinController.h"
#include "racers/PlayerController.h"

namespace swell {
namespace {
constexpr float kObstacleEffectSeconds = 3;
constexpr float kObstacleSpeed = 20;
}  // namespace

void Character::OnStart() {
    // An authored racer is replaced by the racer on this very object.
    if (_playerController) _playerController = GetComponent<PlayerController>();
    if (effectPrewarm > 0) {
        if (ParticleSystem* coin = OnCoinTakePrefab.Get()) coinEffects_.Prewarm(coin->gameObject(), effectPrewarm);
        if (GameObject* hit = effectObstacle.Get()) obstacleEffects_.Prewarm(*hit, effectPrewarm);
    }
}

float Character::ObstacleTimePeriod() const { return float(Time::Now()) - onObstacleLastTime; }

void Character::OnObstacle(GameObject& obstacle) {
    PlayerController* racer = _playerController.Get();
    if (!racer) return;
    onObstacleLastTime = float(Time::Now());
    Obstacled = true;
    // Hit obstacles are gone for good; they do not go back to their pool.
    Destroy(obstacle);
    racer->_characterSpeed = kObstacleSpeed;
    const float lost = racer->PhysicsParameters ? racer->PhysicsParameters->obstacleHeightWave
                                                : PhysicsParametersConfig{}.obstacleHeightWave;
    racer->_waveHeight -= lost;
    racer->ChangeMinusObstacle();
    if (PlayerController* other = PlayerController::GetOther(racer)) other->ChangePlusObstacle();
    OnObstacleHitHandler.Raise(gameObject());
    if (GameObject* tpl = effectObstacle.Get()) {
        Vector3 at = Model ? Model->transform.position() : transform().position();
        bool kept = false;
        GameObject* fx = obstacleEffects_.Play(*tpl, at, Quaternion::Identity(), kept);
        if (fx && !kept) Destroy(*fx, kObstacleEffectSeconds);
    }
}

void Character::OnCoin(GameObject& coin) {
    if (gameObject().name != "Player1") return;
    CoinController::AddCoin(coin);
    // Nothing destroys a copy that could not be kept: it has played and stays idle.
    if (ParticleSystem* tpl = OnCoinTakePrefab.Get()) {
        bool kept = false;
        coinEffects_.Play(tpl->gameObject(), coin.transform.position(), tpl->transform().rotation(), kept);
    }
    Destroy(coin);
}

}  // namespace swell
