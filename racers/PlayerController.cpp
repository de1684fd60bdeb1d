/*
 * Turns steering into a wave height and a wished speed, and those into motion along x. UpWave and
 * DownWave set the height, the wish and the pose and raise the wave events; OnUpdate then eases
 * the real speed toward the wish, lifts the column and moves the racer. After the move, a racer
 * with a target is pulled back inside its distance window, and the crown is judged from the
 * resulting position. OnStart registers the racer and loads the upgrade levels these steps use.
 */
#include "racers/PlayerController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/math/SaturatingInt.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/KeyValueStore.h"
#include "racers/Character.h"
#include "racers/ColumnController.h"
#include "racers/RacerRegistry.h"

namespace swell {
namespace {
// Until a scene sets an asset, racers ride on the defaults.
const PhysicsParametersConfig& DefaultPhysics() {
    static const PhysicsParametersConfig defaults;
    return defaults;
}
}  // namespace

PlayerController* PlayerController::GetOther(const PlayerController* racer) {
    return RacerRegistry::level ? RacerRegistry::Other(racer) : nullptr;
}

void PlayerController::OnStart() {
    if (particleBubble) particleBubble->SetEmission(false);
    RacerRegistry::Add(this);
    _character = Player ? Player->GetComponent<Character>() : nullptr;
    const int speed = NonNegative(Store::GetInt("SpeedLevel", 0));
    const int jump = NonNegative(Store::GetInt("JumpLevel", 0));
    bonusSpeed = speed == 0 ? 1 : speed;
    bonusHeihgtWave = jump == 0 ? 1 : jump;
}

void PlayerController::UpWave(float dt) {
    // After a hit, a request to climb descends instead. The test includes 0, the starting value,
    // so climbing also waits until OnUpdate has first counted the period below 0.
    if (_forceDownPeriod >= 0) {
        DownWave(dt);
        return;
    }
    if (!RacerRegistry::started) return;
    const PhysicsParametersConfig& p = PhysicsParameters ? *PhysicsParameters : DefaultPhysics();
    // With the defaults and a bonus of 1 this is 20 + 5 = 25 units per second, so a height of 30
    // takes 1.2 s to climb and 1.5 s to descend.
    _waveHeight += (p.WaveUpingSpeed + float(5 * JumpBonus())) * dt;
    if (_waveHeight > p.WaveHeight()) _waveHeight = p.WaveHeight();
    _characterWishSpeed = 20;
    if (Transform* m = model.Get()) m->SetRotation(Quaternion::Nlerp(m->rotation(), posAngleCharacterWave, 2 * dt));
    if (!OnWaveRunUpHandler.Empty()) OnWaveRunUpHandler.Raise();
}

void PlayerController::DownWave(float dt) {
    if (!RacerRegistry::started) return;
    const PhysicsParametersConfig& p = PhysicsParameters ? *PhysicsParameters : DefaultPhysics();
    float h = _waveHeight - p.WaveUpingSpeed * dt;
    _waveHeight = h;
    // A nearly flat wave gives the slow wish of 20 and raises no run-down event. Above that, a
    // bonus of 1 wishes for 100 + 30 = 130, so speed comes from descending a built-up wave.
    float wish;
    if (h < 0) {
        _waveHeight = 0;
        wish = 20;
    } else if (h < 0.1f) {
        wish = 20;
    } else {
        if (!OnWaveRunDownHandler.Empty()) OnWaveRunDownHandler.Raise();
        wish = 100 + float(30 * SpeedBonus());
    }
    _characterWishSpeed = wish;
    if (Transform* m = model.Get()) m->SetRotation(Quaternion::Nlerp(m->rotation(), posAngle, 2 * dt));
}

void PlayerController::OnUpdate() {
    float dt = Time::DeltaTime();
    if (ParticleSystem* spray = particleBubble.Get()) spray->SetEmission(_waveHeight > 10);

    // Speed is gained twice as fast as it is lost; the clamps stop it overshooting the wish.
    if (_characterSpeed < _characterWishSpeed) {
        _characterSpeed += 80 * dt;
        if (_characterSpeed > _characterWishSpeed) _characterSpeed = _characterWishSpeed;
    } else {
        _characterSpeed -= 40 * dt;
        if (_characterSpeed < _characterWishSpeed) _characterSpeed = _characterWishSpeed;
    }

    if (_waveHeight > 0)
        if (swell::ColumnController* strip = ColumnController.Get()) strip->UpColumn(_waveHeight);

    if (Character* c = _character.Get(); c && c->Obstacled) {
        // Clearing the flag lets one hit start one second of forced descent; left set, it would
        // restart that second every frame.
        c->Obstacled = false;
        _forceDownPeriod = 1;
    }
    _downed = _waveHeight < 0.1f;
    _forceDownPeriod -= dt;

    if (GameObject* self = Player.Get()) {
        Vector3 pos = self->transform.position();
        pos.x += dt * _characterSpeed;
        self->transform.SetPosition(pos);
    }

    if (Transform* held = target.Get()) {
        RunDistanceWindow(dt, *held);
        EvaluateCrown(*held);
    } else if (Transform* reference = tar.Get()) {
        EvaluateCrown(*reference);
    }

    if (endLevel) {
        if (_characterSpeed > _minCharacterSpeed)
            _characterSpeed -= 0.5f * dt * float(SpeedBonus());
        else
            _characterSpeed = _minCharacterSpeed;
    }
}

void PlayerController::RunDistanceWindow(float dt, const Transform& held) {
    ChangeDelta(dt);
    // The window acts on the racer's own node, the same node as `Player`.
    Transform& own = transform();
    Vector3 pos = own.position();
    float targetX = held.position().x;
    // The gap is positive when the racer is behind. With the target at 100 and bounds -30 and 60,
    // a racer at 50 (gap 50) moves to 70 and one at 200 (gap -100) to 160.
    float gap = targetX - pos.x;
    if (gap > -minusDeltaDistance) {
        pos.x = targetX + minusDeltaDistance;
        own.SetPosition(pos);
    } else if (gap < -plusDeltaDistance) {
        pos.x = targetX + plusDeltaDistance;
        own.SetPosition(pos);
    }
}

void PlayerController::ChangeDelta(float dt) {
    if (Time::Now() - double(delayTimeChange) > 3) {
        ChangeMunisDeltaDistance();
        ChangePlusDeltaDistance();
        delayTimeChange = float(Time::Now());
    }
    LerpDelta(dt);
}

void PlayerController::ChangeMunisDeltaDistance() {
    // With no shifts the lag bound can land ahead of the target, up to +30, which forces the racer
    // to lead.
    float r = Random::Range(-30.0f, 30.0f);
    minusTargetDeltaDistance = r + minusObstacleDeltaDistance + globalDelta;
}

void PlayerController::ChangePlusDeltaDistance() {
    int n = Random::Range(30, 60);
    plusTargetDeltaDistance = plusObstacleDeltaDistance + float(n) + globalDelta;
}

void PlayerController::LerpDelta(float dt) {
    // The bounds close about a quarter of their remaining distance per second, while a hit's shift
    // of 80 returns to 0 in 20 s. A drawn target keeps the shift it was drawn with until its next
    // redraw.
    minusDeltaDistance += (minusTargetDeltaDistance - minusDeltaDistance) * dt * lerpSpeed;
    plusDeltaDistance += (plusTargetDeltaDistance - plusDeltaDistance) * dt * lerpSpeed;
    minusObstacleDeltaDistance = std::min(0.0f, minusObstacleDeltaDistance + obstacleLerpSpeed * dt);
    plusObstacleDeltaDistance = std::max(0.0f, plusObstacleDeltaDistance - obstacleLerpSpeed * dt);
}

// Reaches each bound only at its next redraw, not at once.
void PlayerController::ChangeEndDelta(float delta) { globalDelta = delta; }

void PlayerController::ChangeMinusObstacle() {
    minusObstacleDeltaDistance = minusDeltaChangeOnObstacle;
    ChangeMunisDeltaDistance();
}

void PlayerController::ChangePlusObstacle() {
    plusObstacleDeltaDistance = plusDeltaChangeOnObstacle;
    ChangePlusDeltaDistance();
}

bool PlayerController::IsCanChangedCrown() const { return Time::UnscaledNow() - double(crownChangeTimer) > 1; }

void PlayerController::EvaluateCrown(const Transform& reference) {
    if (endLevel || !IsCanChangedCrown()) return;
    float gap = reference.position().x - transform().position().x;
    if (GameObject* crown = Crown.Get()) {
        if (gap < 0 && !crown->activeSelf()) {
            crown->SetActive(true);
            OnCrownGainedHandler.Raise(*this);
        } else if (gap > 0 && crown->activeSelf())
            crown->SetActive(false);
    }
    // Restarts even when nothing changed, so the crown is judged at most about once a second. A
    // gap of exactly 0 leaves it as it is.
    crownChangeTimer = float(Time::UnscaledNow());
}

void PlayerController::ResetMinCharacterSpeedTo(float speed) {
    _minCharacterSpeed = speed;
    StartRoutine(LerpSpeedToMin(40));
}

Routine PlayerController::LerpSpeedToMin(float strength) {
    while (_characterSpeed > _minCharacterSpeed + 1) {
        // At 60 frames per second each step covers 40 / 60, two thirds, of the gap; the clamp
        // keeps a long frame from overshooting.
        _characterSpeed += (_minCharacterSpeed - _characterSpeed) * Mathf::Clamp01(strength * Time::DeltaTime());
        co_await WaitFrame{};
    }
    _characterSpeed = _minCharacterSpeed;
}

}  // namespace swell
