// Pause during the race. The pause control shows while a race runs; pressing it, or the game
// losing focus mid-race, stops time (time scale 0), pauses all audio and shows the paused
// overlay (resume and the settings' switches). Only resume continues: regaining focus leaves
// the overlay up, so the race never runs on by itself. Leaving the scene while paused gives
// time and audio back.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace swell {

class PauseMenu final : public Behaviour<PauseMenu> {
public:
    Ref<GameObject> pauseButton;   // shown while a race runs and it is not paused
    Ref<GameObject> overlay;       // the paused overlay

    void Pause();
    void Resume();
    bool paused() const { return paused_; }
    // Whether a race is running (started, not yet finished).
    static bool RaceRunning();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    bool paused_ = false;
    float scaleBefore_ = 1;
    Subscription focusSub_ = 0;
};

}  // namespace swell
