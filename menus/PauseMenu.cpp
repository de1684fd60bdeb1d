/*
 * Freezes and restores the game around one flag, which makes a repeated Pause or Resume do
 * nothing. Losing focus goes through the same Pause as the control, and the frame update decides
 * when that control is visible.
 */
#include "menus/PauseMenu.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Time.h"
#include "platform/device/AppFocus.h"
#include "race/LevelController.h"

namespace swell {

bool PauseMenu::RaceRunning() {
    const LevelController* lc = LevelController::Self();
    return LevelController::GameStarted && lc && !lc->gameOver;
}

void PauseMenu::Pause() {
    if (paused_ || !RaceRunning()) return;
    paused_ = true;
    // Saved before the scale is zeroed; the guard above stops a second Pause from saving 0, which
    // Resume would then restore.
    scaleBefore_ = Time::TimeScale();
    Time::SetTimeScale(0);
    Audio::Get().SetPaused(kPauseByGame, true);
    if (GameObject* o = overlay.Get()) o->SetActive(true);
    if (GameObject* b = pauseButton.Get()) b->SetActive(false);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    Time::SetTimeScale(scaleBefore_);
    Audio::Get().SetPaused(kPauseByGame, false);
    // The pause control is left to OnUpdate, which shows it again only if the race still runs.
    if (GameObject* o = overlay.Get()) o->SetActive(false);
}

void PauseMenu::OnEnable() {
    Ref<PauseMenu> self(this);
    focusSub_ = AppFocus::OnFocusChanged.Add([self](bool focused) {
        if (PauseMenu* p = self.Get(); p && !focused) p->Pause();
    });
}

void PauseMenu::OnDisable() {
    AppFocus::OnFocusChanged.Remove(focusSub_);
    focusSub_ = 0;
}

void PauseMenu::OnDestroy() { Resume(); }

void PauseMenu::OnUpdate() {
    const bool show = RaceRunning() && !paused_;
    if (GameObject* b = pauseButton.Get(); b && b->activeSelf() != show) b->SetActive(show);
}

}  // namespace swell
