/*
 * Counts coins, skipping any whose id is already listed.
 */
#include "racers/LevelCoins.h"

namespace swell {

void LevelCoins::Add(GameObject& coin) {
    for (const Ref<GameObject>& seen : eaten)
        if (seen.id == coin.GetId()) return;
    ++count;
    eaten.emplace_back(coin);
    // Raised last, so listeners read the new count.
    counted.Raise();
}

}  // namespace swell
