// The racer's contact handler, on the racer's own scene object. An obstacle hit destroys the
// obstacle, cuts the racer's speed to 20 and its wave by `obstacleHeightWave`, forbids
// climbing for a second (through `Obstacled`, which the racer clears) and moves the distance
// windows; a coin counts only for the human racer ("Player1").
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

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

private:
    float onObstacleLastTime = 0;
};

}  // namespace swell
