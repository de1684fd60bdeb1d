// What a simulated player is: a skill (how well the thumb follows the plan) and an economy
// policy (what it does with coins and with rewarded offers). Both are named, so a command line
// and a CSV row can carry them.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace swell::balance {

struct Skill {
    std::string name;
    float reactionSeconds = 0;   // the thumb follows the plan this late
    float slipsPerSecond = 0;    // how often the thumb does the wrong thing for a moment
    float slipSeconds = 0;       // how long such a slip lasts
};

struct Policy {
    std::string name;
    bool buyWhenAffordable = false;   // taps an upgrade whenever the purse covers its price
    bool takeRewarded = false;        // watches every rewarded offer to the end (upgrades, x5)
};

// perfect, good, average, clumsy.
const std::vector<Skill>& Skills();
// never, buy, ads, buy+ads: never buys nor watches; buys when affordable; only watches
// rewarded offers; both.
const std::vector<Policy>& Policies();

std::optional<Skill> FindSkill(std::string_view name);
std::optional<Policy> FindPolicy(std::string_view name);

}  // namespace swell::balance
