#include "race/CoinController.h"

#include <cstdio>

#include "platform/ui/Text.h"

namespace swell {

void CoinController::ResetForTests() {
    eatenCoins.clear();
    Coins = 0;
}

void CoinController::OnStart() {
    Coins = 0;
    // Every counted coin was destroyed right after it was counted, so the list only has to
    // cover the level in play; its capacity stays, so counting allocates nothing later.
    eatenCoins.clear();
    eatenCoins.reserve(256);
}

void CoinController::OnUpdate() {
    Text* label = text.Get();
    if (!label) return;
    // Formatting only when the count moved keeps the per-frame step to a comparison; the
    // label always reads the current count after this step.
    if (Coins == shownCoins_) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(Coins));
    label->text = digits;
    shownCoins_ = Coins;
}

}  // namespace swell
