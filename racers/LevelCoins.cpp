#include "racers/LevelCoins.h"

namespace swell {

void LevelCoins::Add(GameObject& coin) {
    for (const Ref<GameObject>& counted : eaten)
        if (counted.id == coin.GetId()) return;
    ++count;
    eaten.emplace_back(coin);
}

}  // namespace swell
