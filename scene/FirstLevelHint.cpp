/*
 * Drives a start-screen caption and an in-race hint from one flag read at start. OnStart hides the
 * race hint and disables the component off the first level. Otherwise OnUpdate idles until the
 * race has started, then counts play and hold time until Finish.
 */
#include "scene/FirstLevelHint.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/GameStats.h"
#include "race/LevelController.h"

namespace swell {

void FirstLevelHint::OnStart() {
    first_ = GameStats::CurrentLvl() == 0;
    if (Text* caption = startCaption.Get()) caption->text = first_ ? "HOLD TO RISE" : "TAP TO START";
    if (GameObject* hand = startHand.Get()) hand->SetActive(first_);
    if (GameObject* hint = playHint.Get()) hint->SetActive(false);
    // The authored size is kept because each frame scales from it; scaling the current size would
    // compound.
    if (RectTransform* ring = pulse.Get()) ringSize_ = ring->sizeDelta;
    if (!first_) SetEnabled(false);
}

void FirstLevelHint::OnUpdate() {
    if (!LevelController::GameStarted) return;
    GameObject* hint = playHint.Get();
    if (hint && !hint->activeSelf()) hint->SetActive(true);
    const float dt = Time::DeltaTime();
    // Hold time adds up over separate presses.
    shown_ += dt;
    if (Input::IsHeld()) held_ += dt;
    if (held_ >= heldSecondsToLearn || shown_ >= showSeconds) {
        Finish();
        return;
    }
    if (RectTransform* ring = pulse.Get()) {   // grows and fades, once per pulse
        // The fraction of the current pulse: at 1.25 s, 1.5 pulses give 0.5, so 1.05 times the
        // size and alpha 0.45.
        const float phase = shown_ * pulsesPerSecond - std::floor(shown_ * pulsesPerSecond);
        ring->sizeDelta = ringSize_ * (0.6f + 0.9f * phase);
        if (Image* img = ring->GetComponent<Image>()) img->color.a = 0.9f * (1 - phase);
    }
}

void FirstLevelHint::Finish() {
    if (GameObject* hint = playHint.Get()) hint->SetActive(false);
    SetEnabled(false);
}

}  // namespace swell
