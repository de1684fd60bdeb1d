// The racer's contact handler, on the racer's own scene object. An obstacle hit destroys the
// obstacle, cuts the racer's speed to 20 and its wave by `obstacleHeightWave`, forbids
// climbing for a second (through `Obstacled`, which the racer clears) and moves the distance
// windows; a coin counts only for the human racer ("Player1").
// The coin pick-up effect is cloned from `OnCoinTakePrefab`; a copy that has finished
// playing is played again at the next coin instead of cloning anew, so collecting coins
// allocates nothing once a few copies exist.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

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

    // Seconds of the scaled clock since the last obstacle hit (the clock itself before any).
    float ObstacleTimePeriod() const;

    void OnObstacle(GameObject& obstacle);
    void OnCoin(GameObject& coin);

    void OnStart() override;

    // Pick-up effect copies made so far (alive ones).
    size_t CoinEffectCopies() const;

private:
    void PlayCoinEffect(Vector3 at);

    float onObstacleLastTime = 0;
    std::vector<Ref<ParticleSystem>> coinEffects_;
};

}  // namespace swell
