/*
 * Routes trigger contacts by tag: obstacles and coins go to the racer's Character and are ignored
 * without one, while a finish marker switches on its own effect object and needs no Character.
 */
#include "racers/CharacterCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "racers/effectFinish.h"

namespace swell {

void CharacterCollider::OnTriggerEnter(Collider& other) {
    swell::Character* c = Character.Get();
    GameObject& o = other.gameObject();
    // Three independent tests, one tag each.
    if (c && o.CompareTag("Obstacle")) c->OnObstacle(o);
    if (c && o.CompareTag("Coin")) c->OnCoin(o);
    if (o.CompareTag("effectFinish"))
        if (auto* marker = o.GetComponent<effectFinish>(); marker && marker->effect) marker->effect->SetActive(true);
}

}  // namespace swell
