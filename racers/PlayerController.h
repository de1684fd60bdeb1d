// The racer: the abstract component behind the human and the computer surfer.
// - Each frame it eases its speed toward the wished speed, raises the central column of its
//   own strip to its wave height, moves its `Player` node along +x, and keeps its crown up to
//   date. The level controller calls `Control` once per frame; the subclass then climbs
//   (`UpWave`) or descends (`DownWave`).
// - A racer with a `target` (the computer racer) is held inside a distance window around the
//   target: a lag bound behind it and a lead bound ahead, both redrawn at random every 3 s,
//   pushed by obstacle hits and shifted at the level end. Offsets are along x from the
//   target: negative is behind it.
// - Before play starts (`LevelController::GameStarted` false) the climb and descent steps do
//   nothing; the per-frame step still eases the speed and moves the racer.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "racers/PhysicsParametersConfig.h"

namespace swell {

class Animator;
class Character;
class ColumnController;
class GameObject;
class ParticleSystem;
class Transform;

class PlayerController : public Component {
public:
    // Authoring.
    std::shared_ptr<const PhysicsParametersConfig> PhysicsParameters;
    Ref<GameObject> Player;                         // own object, moved along the course
    Ref<GameObject> Finish;                         // not read by the racer
    Ref<swell::ColumnController> ColumnController;  // own column strip
    Ref<GameObject> Crown;                          // shown while this racer leads
    Ref<ParticleSystem> particleBubble;             // spray, emits while the wave is above 10
    Ref<Animator> _anim;                            // not read by the racer

    // Runtime.
    float _waveHeight = 0;           // wave height under the racer, world units
    float _characterSpeed = 0;       // course units per second
    float _characterWishSpeed = 0;   // what `_characterSpeed` eases toward

    Ref<Transform> model;    // visible model, turned toward the climb or descent pose
    Ref<Transform> target;   // racer this one is held near (set on the computer racer)
    Ref<Transform> tar;      // crown reference when `target` is empty (set on the human racer)

    bool endLevel = false;
    float _forceDownPeriod = 0;   // seconds in which climbing is refused; goes negative
    int bonusSpeed = 0;           // Speed upgrade level
    int bonusHeihgtWave = 0;      // Jump upgrade level
    int nonVisualBonusSpeed = 0;  // part of the Speed level that no longer acts
    int nonVisualBonusJump = 0;   // part of the Jump level that no longer acts

    Subscription AddOnWaveRunDownHandler(Event<>::Callback cb) { return OnWaveRunDownHandler.Add(std::move(cb)); }
    void RemoveOnWaveRunDownHandler(Subscription s) { OnWaveRunDownHandler.Remove(s); }
    Subscription AddOnWaveRunUpHandler(Event<>::Callback cb) { return OnWaveRunUpHandler.Add(std::move(cb)); }
    void RemoveOnWaveRunUpHandler(Subscription s) { OnWaveRunUpHandler.Remove(s); }

    // When a racer's crown comes up (it took the lead).
    struct PerGame { Event<PlayerController&> OnCrownGainedHandler; };   // kept per running game (platform/core/ContextValue.h)
    static constexpr ContextValue<&PerGame::OnCrownGainedHandler> OnCrownGainedHandler{};

    // Steering for one frame, frame time in seconds.
    virtual void Control(float dt) = 0;

    // The first registered racer that is not `racer`; nullptr when there is none.
    static PlayerController* GetOther(const PlayerController* racer);

    void ChangeEndDelta(float delta);
    void ChangeMinusObstacle();
    void ChangePlusObstacle();
    void ResetMinCharacterSpeedTo(float speed);

    // Authoring of the end-of-level floor speed (default 30).
    float MinCharacterSpeed() const { return _minCharacterSpeed; }
    void SetMinCharacterSpeed(float v) { _minCharacterSpeed = v; }

    // The effective upgrade values: the level less what has worn off, never below the 1 that
    // a player who never bought anything rides with (an upgrade wears off back to the start,
    // not below it; the stored levels and counters are kept as they are).
    int SpeedBonus() const { return EffectiveBonus(bonusSpeed, nonVisualBonusSpeed); }
    int JumpBonus() const { return EffectiveBonus(bonusHeihgtWave, nonVisualBonusJump); }
    static int EffectiveBonus(int level, int wornOff) {
        const int64_t left = int64_t(level) - int64_t(wornOff);
        return left < 1 ? 1 : left > INT32_MAX ? INT32_MAX : int(left);
    }

    // The current window bounds, offsets from the target's x (for tests and the debug view).
    float MinusDeltaDistance() const { return minusDeltaDistance; }
    float PlusDeltaDistance() const { return plusDeltaDistance; }
    // What the bounds ease toward (last redraw), and the obstacle shifts returning to 0.
    float MinusTargetDeltaDistance() const { return minusTargetDeltaDistance; }
    float PlusTargetDeltaDistance() const { return plusTargetDeltaDistance; }
    float MinusObstacleDeltaDistance() const { return minusObstacleDeltaDistance; }
    float PlusObstacleDeltaDistance() const { return plusObstacleDeltaDistance; }
    // The end-of-level shift of both bounds (0 during the race).
    float EndDelta() const { return globalDelta; }

    void OnStart() override;
    void OnUpdate() override;

protected:
    void UpWave(float dt);
    void DownWave(float dt);

private:
    void ChangeDelta(float dt);
    void ChangeMunisDeltaDistance();
    void ChangePlusDeltaDistance();
    void LerpDelta(float dt);
    void RunDistanceWindow(float dt, const Transform& held);   // held: the target's node
    void EvaluateCrown(const Transform& reference);
    bool IsCanChangedCrown() const;
    Routine LerpSpeedToMin(float strength);

    float _minCharacterSpeed = 30;
    Ref<Character> _character;
    Quaternion posAngleCharacterWave = Quaternion::Euler(0, 0, -35);
    Quaternion posAngle = Quaternion::Identity();
    bool _downed = true;
    Event<> OnWaveRunDownHandler;
    Event<> OnWaveRunUpHandler;
    [[maybe_unused]] bool _enemyLag = false;   // read by nothing
    float minusDeltaChangeOnObstacle = -80;
    float plusDeltaChangeOnObstacle = 80;
    float globalDelta = 0;
    float minusObstacleDeltaDistance = 0;
    float plusObstacleDeltaDistance = 0;
    float minusDeltaDistance = -30;
    float minusTargetDeltaDistance = -30;
    float plusDeltaDistance = 60;
    float plusTargetDeltaDistance = 60;
    float delayTimeChange = 0;
    static constexpr float lerpSpeed = 0.25f;
    static constexpr float obstacleLerpSpeed = 4;
    float crownChangeTimer = 0;
};

}  // namespace swell
