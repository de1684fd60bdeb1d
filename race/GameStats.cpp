#include "race/GameStats.h"

#include "platform/store/KeyValueStore.h"

namespace swell {

void GameStats::Init() {
    _coins = Store::GetInt("Coins", 0);
    _speedLevel = Store::GetInt("SpeedLevel", 0);
    _jumpLevel = Store::GetInt("JumpLevel", 0);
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

int GameStats::CurrentLvl() { EnsureLoaded(); return _currentLvl; }
void GameStats::SetCurrentLvl(int value) { Write(_currentLvl, "Level", value); }
int GameStats::Coins() { EnsureLoaded(); return _coins; }
void GameStats::SetCoins(int value) { Write(_coins, "Coins", value); }
int GameStats::SpeedLevel() { EnsureLoaded(); return _speedLevel; }
void GameStats::SetSpeedLevel(int value) { Write(_speedLevel, "SpeedLevel", value); }
int GameStats::JumpLevel() { EnsureLoaded(); return _jumpLevel; }
void GameStats::SetJumpLevel(int value) { Write(_jumpLevel, "JumpLevel", value); }

void GameStats::ResetForTests() {
    _currentLvl = _coins = _speedLevel = _jumpLevel = 0;
    loaded_ = false;
}

}  // namespace swell
