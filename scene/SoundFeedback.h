// What the player hears and feels of the level: listens to the game's events (coins, hits,
// tricks, the crown, the level's start, finish and outcome, button clicks, purchases,
// rewards, full-screen ads, the settings) and to the player's racer each frame, and tells
// the game's sound (sound/GameSound.h) and the vibration motor. One per level scene; it
// drives the audio engine's frame (after every per-frame call).
// - The wave loop follows the player's wave while it rises; letting go with the wave up
//   sets off a whoosh that follows the racer's speed while it plays.
// - Vibration: a short buzz on the player's obstacle hit, a pattern on a win; none with the
//   vibration setting off.
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace swell {

class PlayerController;

class SoundFeedback final : public Behaviour<SoundFeedback> {
public:
    Ref<PlayerController> player;   // the human racer

    static constexpr int kHitBuzzMs = 40;
    static constexpr int kWinPattern[] = {60, 50, 60, 50, 160};

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void Subscribe();
    void Unsubscribe();
    void ApplySettings();

    float lastHeight_ = 0;
    bool rising_ = false;
    uint64_t sdkGeneration_ = 0;
    struct Subs {
        Subscription coin = 0, hit = 0, trick = 0, crown = 0, started = 0, finish = 0, outcome = 0, click = 0,
                     bought = 0, settings = 0, focus = 0;
        Subscription adShown[2] = {}, adHidden[2] = {}, adFailed[2] = {}, reward = 0;
    } subs_;
};

}  // namespace swell
