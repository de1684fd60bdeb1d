// One simulated player: a fresh game (in-memory progress, the local ad network as the settings
// configure it, analytics counted in memory) played from level 1 for a number of attempts by
// the seeded bot, through a thumb of the player's skill, spending as the policy says. One row
// per attempt. The game keeps process-wide state, so run one player per process.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/balance/PlayerModel.h"

namespace swell::balance {

struct LevelRow {
    uint64_t seed = 0;
    int attempt = 0;          // 1 = the player's first level played
    int level = 0;            // the level number shown to the player
    std::string policy;
    std::string skill;
    std::string outcome;      // "win", "loss" or "timeout"
    float seconds = 0;        // from the start tap to the first racer past the finish
    int coins = 0;            // collected in the level
    int coinsMissed = 0;      // coins of the arcs in the player's lane that it passed
    int purse = 0;            // after the level and any five-times reward
    int speedPrice = 0;       // the next Speed and Jump prices after the level
    int jumpPrice = 0;
    int speedLevel = 0;       // bought upgrade levels after the level's shop
    int jumpLevel = 0;
    int interstitials = 0;    // shown when this level's scene came up
    int rewarded = 0;         // rewarded ads watched to the end for this level
    int hits = 0;             // obstacles the player hit
};

struct PlayerDef {
    uint64_t seed = 1;
    int attempts = 20;
    Skill skill;
    Policy policy;
    std::string scratchRoot;   // a private folder is made below it for the ad network's files
};

// Plays the player; false with `error` set when the game would not come up.
bool PlayPlayer(const PlayerDef& def, std::vector<LevelRow>& rows, std::string& error);

std::string CsvHeader();
std::string CsvLine(const LevelRow& row);
// Parses one data line; false when it has the wrong number of fields or a bad number.
bool ParseCsvLine(const std::string& line, LevelRow& row);

}  // namespace swell::balance
