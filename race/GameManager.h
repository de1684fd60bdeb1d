// Applies the reward of a rewarded advertisement once it has paid out. The requester raises
// one pending flag right before calling GetRewarded, which applies and clears what is pending.
#pragma once

namespace swell {

class GameManager {
public:
    static inline bool Getx5 = false;    // five times the level's coins (the level end credited one)
    static inline bool upSpeed = false;  // one Speed upgrade
    static inline bool upJump = false;   // one Jump upgrade

    // Applies every pending reward, in the order above, and clears its flag.
    static void GetRewarded();

    static void ResetForTests();
};

}  // namespace swell
