// The player's progress for the whole process: next level index, purse and the two bought
// upgrade levels. Each value is mirrored in the persistent store ("Level", "Coins",
// "SpeedLevel", "JumpLevel") and every assignment writes its key and saves the store, also
// when the value did not change, so a crash never loses a finished level.
//
// The values are loaded from the store by Init, and on the first use of any value when Init
// has not run yet in this process (the level controller reads the level before the shop's
// controller, which calls Init, is created).
#pragma once

namespace swell {

class GameStats {
public:
    // Loads the four values from the store (missing keys read as 0).
    static void Init();

    static int CurrentLvl();
    static void SetCurrentLvl(int value);
    static int Coins();
    static void SetCoins(int value);
    static int SpeedLevel();
    static void SetSpeedLevel(int value);
    static int JumpLevel();
    static void SetJumpLevel(int value);

    // Process-start state: all 0, not loaded.
    static void ResetForTests();

private:
    static void EnsureLoaded();
    static void Write(int& field, const char* key, int value);

    static inline int _currentLvl = 0;
    static inline int _coins = 0;
    static inline int _speedLevel = 0;
    static inline int _jumpLevel = 0;
    static inline bool loaded_ = false;
};

}  // namespace swell
