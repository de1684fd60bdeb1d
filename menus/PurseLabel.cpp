/*
 * Polls the stored coins each frame against the last number written.
 */
#include "menus/PurseLabel.h"

#include "platform/ui/Text.h"
#include "race/GameStats.h"

namespace swell {

void PurseLabel::OnEnable() {
    if (GameObject* counter = raceCounter.Get()) counter->SetActive(false);
    // No purse of 0 or more equals -1, so the next update rewrites the text.
    shown_ = -1;
}

void PurseLabel::OnUpdate() {
    const int coins = GameStats::Coins();
    if (coins == shown_) return;
    shown_ = coins;
    if (Text* t = text.Get()) t->text = std::to_string(coins);
}

}  // namespace swell
