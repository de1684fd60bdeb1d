// The level's coin count and its on-screen counter. The count is static so the racer's coin
// contact can add to it without a reference, and so the level end and the five-times reward
// can read it after the counter is gone. It starts again at 0 on every counter's first frame
// and reaches the purse only at the level end.
#pragma once
#include <climits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace swell {

class Text;

class CoinController final : public Behaviour<CoinController> {
public:
    // Coin objects counted since the current level started, in the order counted. Object ids
    // are never reused, so a destroyed coin can never be mistaken for a later one.
    static inline std::vector<Ref<GameObject>> eatenCoins;
    static inline int Coins = 0;   // the level's coin count
    static inline Event<> OnCoinCountedHandler;   // after each coin counted

    // Counts a coin once per coin object, whatever its size.
    static void AddCoin(GameObject& coin);
    static void ResetForTests();

    Ref<Text> text;   // shows the count

    void OnStart() override;
    void OnUpdate() override;

private:
    int shownCoins_ = INT_MIN;   // the count the label was last set to; none yet
};

}  // namespace swell
