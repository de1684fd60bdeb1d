// Keeps an end panel's buttons from taking a tap the player did not mean: a player who was
// holding the screen to ride the wave when the panel came up, or who taps again out of habit
// right after the finish, must not start a 15-second ad or skip the reward by accident.
// - The buttons stay dead for `armSeconds` (unscaled) after the panel shows; when a finger was
//   down as it showed, for as long as it stays down and `armSeconds` after it lets go. Then
//   they all come alive at once.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class Button;

class PanelTapGuard final : public Behaviour<PanelTapGuard> {
public:
    ObjectVector<Ref<Button>> buttons;
    float armSeconds = 0.5f;

    bool armed() const { return armed_; }

    void OnEnable() override;
    void OnUpdate() override;

private:
    void SetLive(bool live);

    double shownAt_ = 0;
    bool waitForRelease_ = false;
    bool armed_ = false;
};

}  // namespace swell
