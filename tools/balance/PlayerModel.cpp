/*
 * Holds the fixed tables of skills and policies and looks entries up by exact, case-sensitive
 * name.
 */
#include "tools/balance/PlayerModel.h"

namespace swell::balance {

// RunSweep picks from both tables by index, so changing their order or length changes which seed
// plays as what.
const std::vector<Skill>& Skills() {
    static const std::vector<Skill> skills = {
        {"perfect", 0.0f, 0.0f, 0.0f},
        {"good", 0.12f, 0.05f, 0.15f},
        {"average", 0.22f, 0.12f, 0.25f},
        {"clumsy", 0.38f, 0.25f, 0.4f},
    };
    return skills;
}

const std::vector<Policy>& Policies() {
    static const std::vector<Policy> policies = {
        {"never", false, false},
        {"buy", true, false},
        {"ads", false, true},
        {"buy+ads", true, true},
    };
    return policies;
}

// Returns a copy, or nullopt for an unknown name.
std::optional<Skill> FindSkill(std::string_view name) {
    for (const Skill& s : Skills())
        if (s.name == name) return s;
    return std::nullopt;
}

std::optional<Policy> FindPolicy(std::string_view name) {
    for (const Policy& p : Policies())
        if (p.name == name) return p;
    return std::nullopt;
}

}  // namespace swell::balance
