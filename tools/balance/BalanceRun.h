// A sweep of simulated players: seeds seedStart .. seedStart + players - 1, player i with skill
// i mod (skills) and policy (i / skills) mod (policies), so every pairing gets its share. Each
// player plays in a process of its own (the game keeps process-wide state), `jobs` at a time;
// rows are written in seed order, so the same arguments give the same file whatever the jobs.
// A shard k of n plays the k-th of n equal slices of the seed range; merged shards equal the
// whole run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/balance/PlayerModel.h"
#include "tools/balance/SimulatedPlayer.h"

namespace swell::balance {

struct SweepDef {
    int players = 100;
    int levels = 20;              // attempts per player
    uint64_t seedStart = 1;
    int shard = 0, shards = 1;
    int jobs = 0;                 // 0: one per core
    std::vector<Skill> skills;    // empty: all
    std::vector<Policy> policies; // empty: all
    std::string csvPath;          // the rows are written here
    bool progress = false;        // a progress bar on stderr
};

struct SweepResult {
    int players = 0;
    size_t rows = 0;
    double seconds = 0;
    int jobs = 0;
};

// False with `error` set when a player failed or the file could not be written.
bool RunSweep(const SweepDef& def, SweepResult& result, std::string& error);

// Reads a CSV written by RunSweep (or several, merged): rows in file order; bad lines are
// an error naming the file and line.
bool ReadRows(const std::string& path, std::vector<LevelRow>& rows, std::string& error);
// Merges shard files into one, sorted by seed and attempt, with one header.
bool MergeRows(const std::vector<std::string>& inputs, const std::string& output, std::vector<LevelRow>& rows,
               std::string& error);

}  // namespace swell::balance
