// The level's coin count and its on-screen counter. The count reads as a static (kept per
// running game in racers/LevelCoins, so the racer's coin contact can add to it without a
// reference), so the level end and the five-times reward can read it after the counter is gone. It starts again at 0 on every
// counter's first frame and reaches the purse only at the level end.
#pragma once
#include <climits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "racers/LevelCoins.h"

namespace swell {

class Text;

class CoinController final : public Behaviour<CoinController> {
public:
    // The level's coin count and the coin objects counted (racers/LevelCoins.h).
    static constexpr auto& eatenCoins = LevelCoins::eaten;
    static constexpr auto& Coins = LevelCoins::count;
    static constexpr auto& OnCoinCountedHandler = LevelCoins::counted;   // after each coin counted

    // Counts a coin once per coin object, whatever its size.
    static void AddCoin(GameObject& coin) { LevelCoins::Add(coin); }
    static void ResetForTests();

    Ref<Text> text;   // shows the count

    void OnStart() override;
    void OnUpdate() override;

private:
    int shownCoins_ = INT_MIN;   // the count the label was last set to; none yet
};

}  // namespace swell
