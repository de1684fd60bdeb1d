// What an upgrade does and what its next level gives, in the racer's own numbers, for the
// shop's buttons: Speed raises the speed a racer wishes for while it runs down the wave
// (100 + 30 per bonus level), Jump the rate its wave rises while held (the physics' rise rate
// + 5 per bonus level). A bought level of 0 rides at bonus 1, like level 1.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class Text;

enum class UpgradeKind { Speed, Jump };

// "Faster run down\nnext 130 > 160" for a bought level; `riseRate` is the physics' base rate.
// Put together in object memory, like the label that shows it.
ObjectString UpgradeGainText(UpgradeKind kind, int boughtLevel, float riseRate);

// Keeps a shop button's gain line up to date with the bought level (rewritten only on change).
class UpgradeGainLabel final : public Behaviour<UpgradeGainLabel> {
public:
    Ref<Text> text;
    UpgradeKind kind = UpgradeKind::Speed;
    float riseRate = 20;

    void OnUpdate() override;

private:
    int shownLevel_ = -1;
};

}  // namespace swell
