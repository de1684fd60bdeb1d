/*
 * Writes the panel's caption once: a won level 5 is already stored as 5, a lost one is still
 * stored as 4 and gets 1 added.
 */
#include "race/LevelEnds.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "race/GameStats.h"

namespace swell {

void LevelEnds::OnStart() {
    int v = GameStats::CurrentLvl();
    if (Lose) v = GameStats::LevelNumber();
    if (auto* text = GetComponent<Text>()) text->text = "LEVEL " + std::to_string(v);
}

}  // namespace swell
