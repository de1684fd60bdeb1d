// The first level teaches the one control: its start control reads "HOLD TO RISE" with a
// hand, and once the race runs a hand with a pulsing ring and the same words stay over the
// water until the player has held the screen for `heldSecondsToLearn` (or `showSeconds`
// have passed). On later levels the start control reads "TAP TO START" and no hint shows.
// The level is read on the first frame; nothing is allocated after that.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace swell {

class GameObject;
class RectTransform;
class Text;

class FirstLevelHint final : public Behaviour<FirstLevelHint> {
public:
    Ref<Text> startCaption;          // authoring: the start control's caption
    Ref<GameObject> startHand;       // authoring: the hand on the start control
    Ref<GameObject> playHint;        // authoring: the hint over the race (inactive when built)
    Ref<RectTransform> pulse;        // authoring: the ring that pulses in the race hint
    float heldSecondsToLearn = 0.8f;
    float showSeconds = 12;          // of play, at most
    float pulsesPerSecond = 1.2f;

    bool IsFirstLevel() const { return first_; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void Finish();

    bool first_ = false;
    float held_ = 0;
    float shown_ = 0;
    Vector2 ringSize_{};
};

}  // namespace swell
