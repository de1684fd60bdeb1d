/*
 * Rewrites the node's world position from the target's on each update; without a target the node
 * stays put.
 */
#include "racers/Ancor.h"

#include "platform/core/GameObject.h"

namespace swell {

void Ancor::OnUpdate() {
    if (target) transform().SetPosition(target->position() + Delta);
}

}  // namespace swell
