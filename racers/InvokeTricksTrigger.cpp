/*
 * Turns a racer's entry into the volume into a trick and an announcement carrying the racer's
 * object.
 */
#include "racers/InvokeTricksTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "racers/AnimatorEvent.h"

namespace swell {

void InvokeTricksTrigger::OnTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (!o.CompareTag("Player")) return;
    AnimatorEvent* tricks = o.GetComponent<AnimatorEvent>();
    if (!tricks)
        if (Transform* child = o.transform.GetChild(0)) tricks = child->gameObject().GetComponent<AnimatorEvent>();
    // Without an `AnimatorEvent` no trick starts, so listeners hear nothing.
    if (!tricks) return;
    tricks->InvokeTrick();
    OnTrickHandler.Raise(o);
}

}  // namespace swell
