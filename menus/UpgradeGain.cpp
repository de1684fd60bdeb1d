/*
 * Builds the two-line gain text of an upgrade button, and lets the label redo it only when the
 * bought level differs from the one shown.
 */
#include "menus/UpgradeGain.h"

#include <cstdio>

#include "platform/ui/Text.h"
#include "race/GameStats.h"

namespace swell {

ObjectString UpgradeGainText(UpgradeKind kind, int boughtLevel, float riseRate) {
    const int level = boughtLevel < 0 ? 0 : boughtLevel;
    // A racer rides at its bought level, and at 1 when it bought none.
    const int64_t now = level < 1 ? 1 : level;
    // Widened to 64 bits before the addition, so the largest int level does not overflow.
    const int64_t next = int64_t(level) + 1 < 1 ? 1 : int64_t(level) + 1;
    auto value = [&](int64_t bonus) {
        // Adding 0.5 before the cast rounds a positive rise rate to the nearest whole number. With
        // a rate of 20, Jump at level 2 reads "next 30 > 35".
        return kind == UpgradeKind::Speed ? 100 + 30 * bonus : int64_t(riseRate + 0.5f) + 5 * bonus;
    };
    char line[96];
    std::snprintf(line, sizeof line, "%s\nnext %lld > %lld", kind == UpgradeKind::Speed ? "Faster run down" : "Faster rise",
                  static_cast<long long>(value(now)), static_cast<long long>(value(next)));
    return ObjectString(line);
}

void UpgradeGainLabel::OnUpdate() {
    const int level = kind == UpgradeKind::Speed ? GameStats::SpeedLevel() : GameStats::JumpLevel();
    if (level == shownLevel_) return;
    shownLevel_ = level;
    if (Text* t = text.Get()) t->text = UpgradeGainText(kind, level, riseRate);
}

}  // namespace swell
