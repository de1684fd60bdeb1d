// A close pass: when the player's surfer clears an obstacle in its lane by less than `margin`
// (over it or under it) without hitting it, a "CLOSE!" cue pops on screen for a moment. The
// obstacle is judged once, when it falls behind the rider.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace swell {

class BoxCollider;
class Character;
class LevelCreator;
class Text;

class NearMissCue final : public Behaviour<NearMissCue> {
public:
    Ref<BoxCollider> rider;
    Ref<Character> character;
    Ref<LevelCreator> creator;
    Ref<Text> cue;                 // hidden between cues
    float margin = 1.5f;           // world units of clearance that count as close
    float showSeconds = 0.7f;

    int nearMisses() const { return count_; }

    void OnStart() override;
    void OnLateUpdate() override;

private:
    Ref<GameObject> watched_;      // the obstacle the rider is passing
    float closest_ = 1e9f;         // the smallest clearance seen while passing it
    float hitPeriod_ = 0;          // the contact clock when the pass began
    float showLeft_ = 0;
    int count_ = 0;
};

}  // namespace swell
