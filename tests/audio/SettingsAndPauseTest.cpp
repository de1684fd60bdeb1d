// Settings and pause in the level scene, as a player uses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "menus/GDRPChecker.h"
#include "menus/GameSettings.h"
#include "menus/PauseMenu.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/device/AppFocus.h"
#include "platform/device/Vibration.h"
#include "racers/Character.h"
#include "racers/InputController.h"
#include "racers/PlayerController.h"
#include "sound/GameSound.h"
#include "tests/audio/SoundScene.h"

namespace swell {
namespace {

using SettingsAndPause = test::SoundScene;

TEST_F(SettingsAndPause, SwitchesSetInTheSettingsPanelHoldAfterARestart) {
    const std::string file = (std::filesystem::temp_directory_path() / ("swell-settings-" + std::to_string(::getpid()))).string();
    // A leftover file would bring its own switch values; the taps below count on both switches
    // starting at on.
    std::filesystem::remove(file);
    KeyValueStore disk(file);
    Store::Use(&disk);
    GameSession& s = Begin();
    ASSERT_FALSE(Shows("SettingsPanel"));
    ASSERT_TRUE(s.TapObject("SettingsButton"));
    ASSERT_TRUE(Shows("SettingsPanel"));
    ASSERT_TRUE(s.TapObject("MusicToggle"));
    ASSERT_TRUE(s.TapObject("VibrationToggle"));
    EXPECT_EQ(audio->BusGain(AudioBus::Music), 0.0f) << "music plays on after it was switched off";
    EXPECT_GT(audio->BusGain(AudioBus::Effects), 0.0f);

    // The second start has to get the switches from the file and not from memory, so what the
    // first run left in the process is reset before the file is opened again.
    FreshProcess();
    GameSettings::ResetForTests();
    KeyValueStore reopened(file);   // what the next start reads
    Store::Use(&reopened);
    GameSession& again = Begin();
    EXPECT_TRUE(GameSettings::IsOn(Setting::SoundEffects));
    EXPECT_FALSE(GameSettings::IsOn(Setting::Music));
    EXPECT_FALSE(GameSettings::IsOn(Setting::Vibration));
    EXPECT_EQ(audio->BusGain(AudioBus::Music), 0.0f);
    again.TapObject("SettingsButton");
    // One frame passes before the label is read, so the check is on what the opened panel shows.
    again.loop.Step();
    GameObject* toggle = again.runtime.scene.FindObjectByName("MusicToggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->GetComponentInChildren<Text>()->text, "MUSIC OFF");
    // The session ends and the fixture's store is put back before `reopened` and `disk` go out of
    // scope; Store was given their addresses.
    session.reset();
    Store::Use(&store);
    std::filesystem::remove(file);
}

TEST_F(SettingsAndPause, StoredGarbageReadsAsTheDefault) {
    // Only 0 reads as off. Numbers that are neither 0 nor 1, such as 7 or -1, give on, the same as
    // when nothing is stored.
    struct Case { int stored; bool on; };
    for (Case c : {Case{0, false}, Case{1, true}, Case{7, true}, Case{-1, true}, Case{2, true}}) {
        // Every key gets the same number, so a switch read by a different rule from the others
        // fails by name.
        for (std::string_view key : GameSettings::kKeys) store.SetInt(key, c.stored);
        GameSettings::Load();
        for (int i = 0; i < int(Setting::Count); ++i)
            EXPECT_EQ(GameSettings::IsOn(Setting(i)), c.on) << GameSettings::kKeys[i] << " stored as " << c.stored;
    }
    store.DeleteAll();
    GameSettings::Load();
    EXPECT_TRUE(GameSettings::IsOn(Setting::Music)) << "no value stored";
}

TEST_F(SettingsAndPause, PauseStopsTimeAudioAndInputAndResumeContinuesTheSameRace) {
    StartRace();
    GameSession& s = *session;
    EXPECT_TRUE(Shows("PauseButton"));
    // Kept to tell a resumed race from a restarted one: a new level controller would have another
    // id.
    const ObjectId race = LevelController::_self.get().id;
    ASSERT_TRUE(s.TapObject("PauseButton"));
    ASSERT_TRUE(Shows("PauseOverlay"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(audio->IsPaused());
    PlayerController& p = Player();
    // Read after the pause has taken hold, so the comparisons below can be exact: with time
    // stopped, not even a small step is allowed.
    const float x = p.transform().position().x, height = p._waveHeight;
    s.loop.SetPointer(true);   // a thumb on the screen while paused
    // The loop still runs its frames for this second; it is the time scale of 0 that must hold the
    // racer still.
    s.loop.RunFor(1.0f);
    EXPECT_EQ(p.transform().position().x, x) << "the racer moved while paused";
    EXPECT_EQ(p._waveHeight, height) << "the wave rose while paused";
    EXPECT_FALSE(session->runtime.scene.FindObjectByName("Input")->GetComponent<InputController>()->Tap)
        << "the racer's input reads the held thumb while paused";
    EXPECT_TRUE(voices->paused());

    ASSERT_TRUE(s.TapObject("ResumeButton"));
    EXPECT_FALSE(Shows("PauseOverlay"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(audio->IsPaused());
    s.loop.RunFor(0.5f);
    EXPECT_TRUE(LevelController::_self.get().id == race) << "resume must continue the same race";
    EXPECT_GT(p.transform().position().x, x);
}

TEST_F(SettingsAndPause, LosingFocusPausesTheRaceAndRegainingItDoesNotResume) {
    StartRace();
    AppFocus::Set(false);
    session->loop.Step();
    EXPECT_TRUE(Shows("PauseOverlay"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(audio->IsPaused());
    AppFocus::Set(true);
    // Half a second rather than one frame, so a resume that comes late is caught too. Focus is
    // back, but the open overlay must keep time and sound stopped.
    session->loop.RunFor(0.5f);
    EXPECT_TRUE(Shows("PauseOverlay")) << "the race ran on by itself";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(audio->IsPaused());
}

TEST_F(SettingsAndPause, TheMenuHasNoPauseButtonAndFocusLossThereOnlyPausesTheSound) {
    Begin();
    EXPECT_FALSE(Shows("PauseButton"));
    AppFocus::Set(false);
    session->loop.Step();
    EXPECT_FALSE(Shows("PauseOverlay"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(audio->IsPaused());
    AppFocus::Set(true);
    // No frame is stepped after focus returns: the sound has to resume within the Set call. With
    // no race there is no overlay to hold it back.
    EXPECT_FALSE(audio->IsPaused());
}

TEST_F(SettingsAndPause, AHitBuzzesAndAWinVibratesInAPatternUnlessVibrationIsOff) {
    for (bool on : {true, false}) {
        // Written before the race starts, so it is the stored value that has to take effect, in
        // both directions.
        store.SetInt("VibrationOn", on ? 1 : 0);
        StartRace();
        // Clears the count after the race has started, so the numbers below come from the two
        // events raised here.
        Vibration::ResetForTests();
        GameObject& player = *session->runtime.scene.FindObjectByName("Player1");
        Character::OnObstacleHitHandler.Raise(player);
        EXPECT_EQ(Vibration::Calls(), on ? 1 : 0) << "vibration " << on;
        if (on) {
            EXPECT_EQ(Vibration::LastPattern().size(), 1u);
        }
        LevelController::OnOutcomeHandler.Raise(true);
        // The count runs on from the hit: 1 for the hit and 1 for the win make 2. With vibration
        // off both leave it at 0.
        EXPECT_EQ(Vibration::Calls(), on ? 2 : 0) << "vibration " << on;
        if (on) {
            EXPECT_GT(Vibration::LastPattern().size(), 1u) << "a win vibrates in a pattern";
        }
        // The session goes before the game's statics are reset, and the second pass then starts a
        // race of its own.
        session.reset();
        test::ResetGameStatics(7);
    }
}

TEST_F(SettingsAndPause, AFullScreenAdPausesTheSoundUntilItCloses) {
    Begin();
    AdSdk& sdk = AdNetworkManager::Sdk();
    // The members are references because the listeners are on the SDK's own events; raising a copy
    // would not stand for the SDK's call.
    struct Ad { Event<const AdInfo&>& shown; Event<const AdInfo&>& hidden; const char* kind; };
    for (const Ad& ad : {Ad{sdk.OnInterstitialDisplayedEvent, sdk.OnInterstitialHiddenEvent, "interstitial"},
                         Ad{sdk.OnRewardedAdDisplayedEvent, sdk.OnRewardedAdHiddenEvent, "rewarded"}}) {
        ad.shown.Raise(AdInfo{});
        EXPECT_TRUE(audio->IsPaused()) << ad.kind;
        ad.hidden.Raise(AdInfo{});
        EXPECT_FALSE(audio->IsPaused()) << ad.kind;
    }
}

}  // namespace
}  // namespace swell

namespace swell {
namespace {

TEST_F(SettingsAndPause, ThePrivacyChoiceCanBeReviewedWhereConsentRulesApply) {
    struct Case { ConsentDialogState state; bool offered; };
    for (Case c : {Case{ConsentDialogState::Applies, true}, Case{ConsentDialogState::DoesNotApply, false},
                   Case{ConsentDialogState::Unknown, false}}) {
        // Set before Begin, so the session starts up with this consent state. Unknown counts as
        // not offered, like DoesNotApply.
        GDRPChecker::startUpResult = c.state;
        GameSession& s = Begin();
        // A pop-up left open from the start would make the later check pass without the review
        // button having opened it.
        if (GameObject* popup = s.runtime.scene.FindObjectByName("ConsentPopup")) popup->SetActive(false);
        ASSERT_TRUE(s.TapObject("SettingsButton"));
        s.loop.Step();
        EXPECT_EQ(Shows("ConsentReview"), c.offered) << "consent state " << int(c.state);
        if (c.offered) {
            ASSERT_TRUE(s.TapObject("ConsentReview"));
            EXPECT_TRUE(Shows("ConsentPopup")) << "the review does not re-open the pop-up";
            EXPECT_FALSE(Shows("SettingsPanel"));
        }
        session.reset();
    }
    // The last case leaves Unknown in a static, which would carry over into tests run later in
    // this process.
    GDRPChecker::ResetForTests();
}

}  // namespace
}  // namespace swell
