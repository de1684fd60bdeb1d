// On the object with the racer's trigger volume: forwards obstacles ("Obstacle"), coins
// ("Coin") and finish-effect markers ("effectFinish") to the racer's `Character`.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "racers/Character.h"

namespace swell {

class CharacterCollider final : public Behaviour<CharacterCollider> {
public:
    Ref<swell::Character> Character;   // authoring

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace swell
