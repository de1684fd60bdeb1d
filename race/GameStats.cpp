/*
 * Keeps the four progress values in memory and writes changes through to the key-value store. The
 * first access loads them through EnsureLoaded, and later reads come from memory. Write stores one
 * value, while Buy changes the purse and one upgrade level under a single save.
 */
#include "race/GameStats.h"

#include "platform/math/SaturatingInt.h"
#include "platform/store/KeyValueStore.h"

namespace swell {

void GameStats::Init() {
    _coins = NonNegative(Store::GetInt("Coins", 0));
    _speedLevel = NonNegative(Store::GetInt("SpeedLevel", 0));
    _jumpLevel = NonNegative(Store::GetInt("JumpLevel", 0));
    _currentLvl = Store::GetInt("Level", 0);
    loaded_ = true;
}

void GameStats::EnsureLoaded() {
    if (!loaded_) Init();
}

void GameStats::Write(int& field, const char* key, int value) {
    EnsureLoaded();   // a first write must not be overwritten by a later lazy load
    field = value;
    Store::SetInt(key, value);
    Store::Save();
}

bool GameStats::Buy(int& level, const char* key, int price) {
    // Loading comes first: level refers to the field itself, so Init fills it before it is raised
    // below.
    EnsureLoaded();
    // A price equal to the purse still buys: 50 coins at price 50 leave 0.
    if (_coins < price) return false;
    _coins -= price;
    level = SaturatingAdd(level, 1);
    Store::SetInt("Coins", _coins);
    Store::SetInt(key, level);
    Store::Save();
    return true;
}

bool GameStats::BuySpeedLevel(int price) { return Buy(_speedLevel, "SpeedLevel", price); }
bool GameStats::BuyJumpLevel(int price) { return Buy(_jumpLevel, "JumpLevel", price); }
int GameStats::LevelNumber() { return SaturatingAdd(CurrentLvl(), 1); }
void GameStats::AddCoins(int amount) { SetCoins(SaturatingAdd(Coins(), amount)); }

int GameStats::CurrentLvl() { EnsureLoaded(); return _currentLvl; }
void GameStats::SetCurrentLvl(int value) { Write(_currentLvl, "Level", value); }
int GameStats::Coins() { EnsureLoaded(); return _coins; }
void GameStats::SetCoins(int value) { Write(_coins, "Coins", value); }
int GameStats::SpeedLevel() { EnsureLoaded(); return _speedLevel; }
void GameStats::SetSpeedLevel(int value) { Write(_speedLevel, "SpeedLevel", value); }
int GameStats::JumpLevel() { EnsureLoaded(); return _jumpLevel; }
void GameStats::SetJumpLevel(int value) { Write(_jumpLevel, "JumpLevel", value); }

// Clearing loaded_ along with the values makes the next access read the store again.
void GameStats::ResetForTests() { ContextState<PerGame>() = PerGame{}; }

}  // namespace swell
