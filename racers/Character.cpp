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
constexpr size_t kMaxCoinEffects = 8;   // copies kept for replay; more play at once are cloned
}  // namespace

void Character::OnStart() {
    // An authored racer is replaced by the racer on this very object.
    if (_playerController) _playerController = GetComponent<PlayerController>();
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
    if (GameObject* tpl = effectObstacle.Get()) {
        Vector3 at = Model ? Model->transform.position() : transform().position();
        GameObject& fx = Instantiate(*tpl, at, Quaternion::Identity());
        Destroy(fx, kObstacleEffectSeconds);
    }
}

void Character::OnCoin(GameObject& coin) {
    if (gameObject().name != "Player1") return;
    CoinController::AddCoin(coin);
    PlayCoinEffect(coin.transform.position());
    Destroy(coin);
}

void Character::PlayCoinEffect(Vector3 at) {
    ParticleSystem* tpl = OnCoinTakePrefab.Get();
    if (!tpl) return;
    for (const Ref<ParticleSystem>& r : coinEffects_) {
        ParticleSystem* ps = r.Get();
        if (!ps || ps->isPlaying() || !ps->particles().empty() || !ps->gameObject().activeInHierarchy()) continue;
        ps->transform().SetPosition(at);
        ps->Play(true);
        return;
    }
    GameObject& fx = Instantiate(tpl->gameObject());
    fx.transform.SetPosition(at);
    ParticleSystem* ps = fx.GetComponent<ParticleSystem>();
    if (!ps) return;
    ps->Play(true);
    // Keep it for replay: in a free slot (a copy that is gone), else while there is room.
    if (coinEffects_.capacity() < kMaxCoinEffects) coinEffects_.reserve(kMaxCoinEffects);
    for (Ref<ParticleSystem>& r : coinEffects_)
        if (!r) {
            r = ps;
            return;
        }
    if (coinEffects_.size() < kMaxCoinEffects) coinEffects_.emplace_back(ps);
}

size_t Character::CoinEffectCopies() const {
    size_t n = 0;
    for (const Ref<ParticleSystem>& r : coinEffects_) n += bool(r);
    return n;
}

}  // namespace swell
