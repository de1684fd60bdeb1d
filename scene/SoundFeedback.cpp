/*
 * Turns game events and the player's wave into calls on the shared `GameSound` and the vibration
 * motor. Enabling the component subscribes to the events and disabling it removes the same
 * subscriptions, with the ids kept in `subs_` in between. Each update compares the wave's height
 * with the previous frame's to tell a rising wave from a released one. The late update then
 * advances the sound itself, after the frame's values have been set.
 */
#include "scene/SoundFeedback.h"

#include <algorithm>

#include "menus/GameSettings.h"
#include "menus/MainMenuController.h"
#include "monetization/AdNetworkManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/AppFocus.h"
#include "platform/device/Vibration.h"
#include "platform/ui/Button.h"
#include "race/CoinController.h"
#include "race/LevelController.h"
#include "racers/Character.h"
#include "racers/InvokeTricksTrigger.h"
#include "racers/PlayerController.h"
#include "sound/GameSound.h"

namespace swell {

namespace {

// A wave held at one height, or changing only by rounding noise, does not count as rising.
constexpr float kRiseEpsilon = 1e-4f;   // world units per frame that count as rising

// Goes by the object's name, so renaming the player's root object would silence its hit and trick
// cues and its hit buzz.
bool IsPlayer(const GameObject& racer) { return racer.name == "Player1"; }

bool VibrationOn() { return GameSettings::IsOn(Setting::Vibration); }

}  // namespace

void SoundFeedback::OnEnable() {
    Subscribe();
    // Settings changed while the component was disabled raised no call here, so they are read
    // afresh on each enable.
    ApplySettings();
}

void SoundFeedback::OnDisable() { Unsubscribe(); }

void SoundFeedback::ApplySettings() {
    GameSound::Get().SetEnabled(GameSettings::IsOn(Setting::SoundEffects), GameSettings::IsOn(Setting::Music));
}

void SoundFeedback::Subscribe() {
    GameSound& sound = GameSound::Get();
    subs_.coin = CoinController::OnCoinCountedHandler.Add([&sound] { sound.CoinPicked(); });
    // The event is raised with the racer that was hit, so the rival's hits have to be filtered
    // out. The vibration setting is read at the moment of the hit, not when subscribing.
    subs_.hit = Character::OnObstacleHitHandler.Add([&sound](GameObject& racer) {
        if (!IsPlayer(racer)) return;
        sound.Play(Cue::Hit);
        if (VibrationOn()) Vibration::Vibrate(kHitBuzzMs);
    });
    subs_.trick = InvokeTricksTrigger::OnTrickHandler.Add([&sound](GameObject& racer) {
        if (IsPlayer(racer)) sound.Play(Cue::Trick);
    });
    // Compares with `player` when the event fires, so the reference may be assigned after
    // enabling. This handler and the settings one capture `this`, so they must be removed before
    // the component goes away.
    subs_.crown = PlayerController::OnCrownGainedHandler.Add([this, &sound](PlayerController& racer) {
        if (&racer == player.Get()) sound.Play(Cue::Crown);
    });
    subs_.started = LevelController::OnLevelStartedHandler.Add([&sound] { sound.SetScreen(MusicScreen::Race); });
    // The flag is ignored: the finish cue sounds whichever value it has.
    subs_.finish = LevelController::OnFinishCrossedHandler.Add([&sound](bool) { sound.Play(Cue::Finish); });
    subs_.outcome = LevelController::OnOutcomeHandler.Add([&sound](bool won) {
        sound.SetScreen(MusicScreen::None);
        sound.Play(won ? Cue::Win : Cue::Lose);
        if (won && VibrationOn()) Vibration::VibratePattern(kWinPattern);
    });
    subs_.click = Button::OnAnyClick.Add([&sound] { sound.Play(Cue::Tap); });
    subs_.bought = MainMenuController::OnUpgradeBoughtHandler.Add([&sound] { sound.Play(Cue::Purchase); });
    subs_.settings = GameSettings::OnChanged.Add([this] { ApplySettings(); });
    subs_.focus = AppFocus::OnFocusChanged.Add([](bool focused) { Audio::Get().SetPaused(kPauseByFocus, !focused); });

    // Full-screen ads: music ducks and everything pauses while one shows.
    sdkGeneration_ = AdNetworkManager::SdkGeneration();
    AdSdk& sdk = AdNetworkManager::Sdk();
    auto shown = [&sound](const AdInfo&) { sound.SetAdShowing(true); };
    auto hidden = [&sound](const AdInfo&) { sound.SetAdShowing(false); };
    // A failed display clears the ad state just as a closed ad does, so the sound does not depend
    // on a hidden event following the failure.
    auto failed = [&sound](const AdInfo&, const AdError&) { sound.SetAdShowing(false); };
    // Slot 0 holds the interstitial's subscription and slot 1 the rewarded ad's; `Unsubscribe`
    // must pair them the same way, as each id belongs to its own event.
    subs_.adShown[0] = sdk.OnInterstitialDisplayedEvent.Add(shown);
    subs_.adShown[1] = sdk.OnRewardedAdDisplayedEvent.Add(shown);
    subs_.adHidden[0] = sdk.OnInterstitialHiddenEvent.Add(hidden);
    subs_.adHidden[1] = sdk.OnRewardedAdHiddenEvent.Add(hidden);
    subs_.adFailed[0] = sdk.OnInterstitialAdFailedToDisplayEvent.Add(failed);
    subs_.adFailed[1] = sdk.OnRewardedAdFailedToDisplayEvent.Add(failed);
    subs_.reward = sdk.OnRewardedAdReceivedRewardEvent.Add(
        [&sound](const AdInfo&, const AdReward&) { sound.Play(Cue::Reward); });
}

// Must mirror `Subscribe`: a handler added there needs its removal here, or it would stay
// registered after disabling and be added a second time on the next enable.
void SoundFeedback::Unsubscribe() {
    CoinController::OnCoinCountedHandler.Remove(subs_.coin);
    Character::OnObstacleHitHandler.Remove(subs_.hit);
    InvokeTricksTrigger::OnTrickHandler.Remove(subs_.trick);
    PlayerController::OnCrownGainedHandler.Remove(subs_.crown);
    LevelController::OnLevelStartedHandler.Remove(subs_.started);
    LevelController::OnFinishCrossedHandler.Remove(subs_.finish);
    LevelController::OnOutcomeHandler.Remove(subs_.outcome);
    Button::OnAnyClick.Remove(subs_.click);
    MainMenuController::OnUpgradeBoughtHandler.Remove(subs_.bought);
    GameSettings::OnChanged.Remove(subs_.settings);
    AppFocus::OnFocusChanged.Remove(subs_.focus);
    // An SDK replaced since may be gone already: only the one in use is touched.
    if (sdkGeneration_ == AdNetworkManager::SdkGeneration()) {
        AdSdk& sdk = AdNetworkManager::Sdk();
        sdk.OnInterstitialDisplayedEvent.Remove(subs_.adShown[0]);
        sdk.OnRewardedAdDisplayedEvent.Remove(subs_.adShown[1]);
        sdk.OnInterstitialHiddenEvent.Remove(subs_.adHidden[0]);
        sdk.OnRewardedAdHiddenEvent.Remove(subs_.adHidden[1]);
        sdk.OnInterstitialAdFailedToDisplayEvent.Remove(subs_.adFailed[0]);
        sdk.OnRewardedAdFailedToDisplayEvent.Remove(subs_.adFailed[1]);
        sdk.OnRewardedAdReceivedRewardEvent.Remove(subs_.reward);
    }
    subs_ = {};
}

void SoundFeedback::OnStart() {
    // If the race is already under way, the menu screen must not replace the one set by the
    // level's start.
    if (!LevelController::GameStarted) GameSound::Get().SetScreen(MusicScreen::Menu);
}

void SoundFeedback::OnUpdate() {
    PlayerController* racer = player.Get();
    // While time is stopped, `rising_` and `lastHeight_` keep their values, so a pause in the
    // middle of a rise is not taken for letting go.
    if (!racer || Time::TimeScale() <= 0) return;
    // A racer without physics parameters is measured against the default configuration's wave
    // height. The checks on `top` below keep a height of zero from being divided by.
    const float top = racer->PhysicsParameters ? racer->PhysicsParameters->WaveHeight() : PhysicsParametersConfig{}.WaveHeight();
    const float height = racer->_waveHeight;
    const float h01 = top > 0 ? std::clamp(height / top, 0.0f, 1.0f) : 0.0f;
    // The end of the racer's level also ends the rise, even if the wave's height still grows.
    const bool rising = LevelController::GameStarted && !racer->endLevel && height > lastHeight_ + kRiseEpsilon;
    GameSound& sound = GameSound::Get();
    // Fires once, on the frame a rise ends, and uses the previous frame's height because the
    // current one may already have dropped. With `top` 10 and heights 4, 4.5 and 4.2, the third
    // frame releases at 0.45.
    if (rising_ && !rising) sound.Release(top > 0 ? std::clamp(lastHeight_ / top, 0.0f, 1.0f) : 0.0f);
    rising_ = rising;
    // Stored only after the comparison and the release above, which both need the old height.
    lastHeight_ = height;
    sound.SetWave(rising, h01);
    // Descent speed: from the climbing pace (20) up to the run-down pace (100 and up).
    sound.SetDescent(std::clamp((racer->_characterSpeed - 20) / 100, 0.0f, 1.0f));
}

// Unscaled time keeps the sound advancing while the time scale is zero and `OnUpdate` returns
// early.
void SoundFeedback::OnLateUpdate() { GameSound::Get().Update(Time::UnscaledDeltaTime()); }

}  // namespace swell
