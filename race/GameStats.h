// The player's progress for the whole process: next level index, purse and the two bought
// upgrade levels. Each value is mirrored in the persistent store ("Level", "Coins",
// "SpeedLevel", "JumpLevel") and every assignment writes its key and saves the store, also
// when the value did not change, so a crash never loses a finished level.
//
// A purse or an upgrade level stored negative reads as 0, and every sum saturates at the int
// range (SaturatingInt.h), so a damaged save can never be turned into a wrapped value and
// saved again.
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
    // The number shown to the player: CurrentLvl + 1.
    static int LevelNumber();
    // Adds to the purse and saves.
    static void AddCoins(int amount);
    // One purchase: the price leaves the purse and the upgrade level rises by 1, both written
    // and saved together, so a crash keeps both or neither. False (nothing changes) when the
    // purse is short of the price.
    static bool BuySpeedLevel(int price);
    static bool BuyJumpLevel(int price);

    // Process-start state: all 0, not loaded.
    static void ResetForTests();

private:
    static void EnsureLoaded();
    static void Write(int& field, const char* key, int value);
    static bool Buy(int& level, const char* key, int price);

    static inline int _currentLvl = 0;
    static inline int _coins = 0;
    static inline int _speedLevel = 0;
    static inline int _jumpLevel = 0;
    static inline bool loaded_ = false;
};

}  // namespace swell
