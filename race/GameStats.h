// The player's progress for the whole game: next level index, purse and the two bought
// upgrade levels. Each value is mirrored in the persistent store ("Level", "Coins",
// "SpeedLevel", "JumpLevel") and every assignment writes its key and saves the store, also
// when the value did not change, so a crash never loses a finished level. Each running game
// keeps its own copy (in its engine context), so a second game in the process starts from
// its own store, never from what another game left.
//
// A purse or an upgrade level stored negative reads as 0, and every sum saturates at the int
// range (platform/math/SaturatingInt.h), so a damaged save can never be turned into a wrapped
// value and saved again.
//
// The values are loaded from the store by Init, and on the first use of any value when Init
// has not run yet in this game (the level controller reads the level before the shop's
// controller, which calls Init, is created).
#pragma once
#include "platform/core/ContextValue.h"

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

    // Start state (in the current context): all 0, not loaded.
    static void ResetForTests();

private:
    static void EnsureLoaded();
    static void Write(int& field, const char* key, int value);
    static bool Buy(int& level, const char* key, int price);

    // Kept per running game (platform/core/ContextValue.h); the names below read like statics.
    struct PerGame {
        int _currentLvl = 0;
        int _coins = 0;
        int _speedLevel = 0;
        int _jumpLevel = 0;
        bool loaded_ = false;
    };
    static constexpr ContextValue<&PerGame::_currentLvl> _currentLvl{};
    static constexpr ContextValue<&PerGame::_coins> _coins{};
    static constexpr ContextValue<&PerGame::_speedLevel> _speedLevel{};
    static constexpr ContextValue<&PerGame::_jumpLevel> _jumpLevel{};
    static constexpr ContextValue<&PerGame::loaded_> loaded_{};
};

}  // namespace swell
