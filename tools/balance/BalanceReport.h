// The lab's report over the rows of a run: a Markdown page and an HTML page beside SVG charts
// (win rate by level per policy and per skill with 95% bands, the distribution of level
// length, coins per level, purse against the next upgrade price, ads per session) and a table
// of attempts to reach levels 10, 25 and 50.
#pragma once
#include <string>
#include <vector>

#include "tools/balance/SimulatedPlayer.h"

namespace swell::balance {

// Wilson score interval for k successes in n trials at 95%.
struct Interval { double p = 0, lo = 0, hi = 0; };
Interval WilsonInterval(int k, int n);

// Attempts a player needed to first play `level` (1 = its first attempt); 0 when it never did.
int AttemptsToReach(const std::vector<LevelRow>& playerRows, int level);

// Writes report.md, report.html and the charts into `dir`; false with `error` on a write failure.
bool WriteBalanceReport(const std::vector<LevelRow>& rows, const std::string& dir, std::string& error);

}  // namespace swell::balance
