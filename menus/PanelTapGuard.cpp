#include "menus/PanelTapGuard.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace swell {

void PanelTapGuard::OnEnable() {
    shownAt_ = Time::UnscaledNow();
    waitForRelease_ = Input::IsHeld();
    SetLive(false);
}

void PanelTapGuard::OnUpdate() {
    if (armed_) return;
    if (waitForRelease_) {
        if (Input::IsHeld()) return;
        // Let go: a habitual tap may follow at once, so the half second starts again here.
        waitForRelease_ = false;
        shownAt_ = Time::UnscaledNow();
    }
    if (!waitForRelease_ && Time::UnscaledNow() - shownAt_ >= double(armSeconds)) SetLive(true);
}

void PanelTapGuard::SetLive(bool live) {
    armed_ = live;
    for (Ref<Button>& b : buttons)
        if (Button* button = b.Get()) button->interactable = live;
}

}  // namespace swell
