// The racer's contact handler, on the racer's own scene object. An obstacle hit destroys the
// obstacle, cuts the racer's speed to 20 and its wave by `obstacleHeightWave`, forbids
// climbing for a second (through `Obstacled`, which the racer clears) and moves the distance
// windows; a coin counts only for the human racer ("Player1").
// The pick-up and hit effects are cloned from `OnCoinTakePrefab` and `effectObstacle`; a
// copy that has finished playing is played again instead of cloning anew (a hit effect that
// is not a particle system, or one cloned while every kept copy plays, is destroyed 3 s
// later). With `effectPrewarm` copies made on the first frame, play allocates nothing.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "racers/EffectCopies.h"

namespace swell {

class GameObject;
class ParticleSystem;
class PlayerController;

class Character final : public Behaviour<Character> {
public:
    Ref<GameObject> Model;                          // authoring: the obstacle effect appears here
    Ref<ParticleSystem> OnCoinTakePrefab;           // authoring: coin pick-up effect template
    bool Obstacled = false;                         // runtime: set on a hit, cleared by the racer
    Ref<PlayerController> _playerController;        // authoring: the racer this belongs to
    Ref<GameObject> effectObstacle;                 // authoring: obstacle hit effect template
    int effectPrewarm = 0;                          // authoring: idle copies of each effect made on the first frame

    // Seconds of the scaled clock since the last obstacle hit (the clock itself before any).
    float ObstacleTimePeriod() const;

    // After each obstacle hit, with the racer's own object.
    struct PerGame { Event<GameObject&> OnObstacleHitHandler; };   // kept per running game (platform/core/ContextValue.h)
    static constexpr ContextValue<&PerGame::OnObstacleHitHandler> OnObstacleHitHandler{};

    void OnObstacle(GameObject& obstacle);
    void OnCoin(GameObject& coin);

    void OnStart() override;

    // Effect copies kept for replay (alive ones).
    size_t CoinEffectCopies() const { return coinEffects_.Copies(); }
    size_t ObstacleEffectCopies() const { return obstacleEffects_.Copies(); }

private:
    float onObstacleLastTime = 0;
    EffectCopies coinEffects_{16};   // a sparkle plays 1 s: dense arcs keep many busy
    EffectCopies obstacleEffects_{4};
};

}  // namespace swell
