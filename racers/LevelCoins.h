// The level's coin count. It lives with the racers so the player's coin contact can add to it
// without knowing the on-screen counter (race/CoinController), which shows it, starts it
// again at 0 on its first frame and hands it to the purse at the level end.
#pragma once
#include <vector>

#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace swell {

struct LevelCoins {
    // Kept per running game (platform/core/ContextValue.h); the names below read like statics.
    struct PerGame {
        // Coin objects counted since the current level started, in the order counted. Object
        // ids are never reused, so a destroyed coin can never be mistaken for a later one.
        std::vector<Ref<GameObject>> eaten;
        int count = 0;
        Event<> counted;   // after each coin counted
    };
    static constexpr ContextValue<&PerGame::eaten> eaten{};
    static constexpr ContextValue<&PerGame::count> count{};
    static constexpr ContextValue<&PerGame::counted> counted{};

    // Counts a coin once per coin object, whatever its size.
    static void Add(GameObject& coin);
};

}  // namespace swell
