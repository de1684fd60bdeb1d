/*
 * Lists racers and finds an opponent in registration order, passing over entries that no longer
 * resolve. Adding a racer twice lists it twice.
 */
#include "racers/RacerRegistry.h"

#include "racers/PlayerController.h"

namespace swell {

void RacerRegistry::Add(PlayerController* racer) {
    if (racer) racers.emplace_back(racer);
}

PlayerController* RacerRegistry::Other(const PlayerController* racer) {
    for (const Ref<PlayerController>& r : racers)
        if (PlayerController* p = r.Get(); p && p != racer) return p;
    return nullptr;
}

}  // namespace swell
