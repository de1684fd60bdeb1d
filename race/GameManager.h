// Applies the reward of a rewarded advertisement once it has paid out. The requester raises
// one pending flag right before calling GetRewarded, which applies and clears what is pending.
#pragma once
#include "platform/core/ContextValue.h"

namespace swell {

class GameManager {
public:
    // Kept per running game (platform/core/ContextValue.h); the names below read like statics.
    struct PerGame {
        bool Getx5 = false;
        bool upSpeed = false;
        bool upJump = false;
    };
    static constexpr ContextValue<&PerGame::Getx5> Getx5{};      // five times the level's coins (the level end credited one)
    static constexpr ContextValue<&PerGame::upSpeed> upSpeed{};  // one Speed upgrade
    static constexpr ContextValue<&PerGame::upJump> upJump{};    // one Jump upgrade

    // Applies every pending reward, in the order above, and clears its flag.
    static void GetRewarded();

    static void ResetForTests();
};

}  // namespace swell
