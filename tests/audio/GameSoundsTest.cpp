// What the player hears of the level, on the silent backend that keeps what each voice plays:
// each thing that happens starts its sound, the wave loop follows the wave, coins climb along
// an arc, the music follows the screen.
#include <gtest/gtest.h>

#include <functional>

#include "menus/GameSettings.h"
#include "menus/MainMenuController.h"
#include "monetization/AdNetworkManager.h"
#include "platform/ui/Button.h"
#include "race/CoinController.h"
#include "race/LevelController.h"
#include "racers/Character.h"
#include "racers/InvokeTricksTrigger.h"
#include "tests/audio/SoundScene.h"

namespace swell {
namespace {

using GameSounds = test::SoundScene;

TEST_F(GameSounds, EachThingThatHappensStartsItsSound) {
    StartRace();
    struct Case { const char* what; std::function<void()> happen; Cue cue; };
    const Case cases[] = {
        {"a coin", [] { CoinController::OnCoinCountedHandler.Raise(); }, Cue::Coin},
        {"a hit", [this] { Character::OnObstacleHitHandler.Raise(PlayerObject()); }, Cue::Hit},
        {"a trick", [this] { InvokeTricksTrigger::OnTrickHandler.Raise(PlayerObject()); }, Cue::Trick},
        {"the crown", [this] { PlayerController::OnCrownGainedHandler.Raise(Player()); }, Cue::Crown},
        {"the finish", [] { LevelController::OnFinishCrossedHandler.Raise(true); }, Cue::Finish},
        {"a win", [] { LevelController::OnOutcomeHandler.Raise(true); }, Cue::Win},
        {"a loss", [] { LevelController::OnOutcomeHandler.Raise(false); }, Cue::Lose},
        {"a button", [] { Button::OnAnyClick.Raise(); }, Cue::Tap},
        {"a purchase", [] { MainMenuController::OnUpgradeBoughtHandler.Raise(); }, Cue::Purchase},
        {"a reward", [] { AdNetworkManager::Sdk().OnRewardedAdReceivedRewardEvent.Raise(AdInfo{}, AdReward{}); }, Cue::Reward},
    };
    for (const Case& c : cases) {
        const long long before = voices->starts;
        c.happen();
        EXPECT_GE(SourceOf(c.cue), 0) << c.what << " is silent";
        EXPECT_EQ(voices->starts, before + 1) << c.what;
    }
    // The rival's hits and tricks are not the player's to hear.
    GameObject& rival = *session->runtime.scene.FindObjectByName("Rival");
    const long long before = voices->starts;
    Character::OnObstacleHitHandler.Raise(rival);
    InvokeTricksTrigger::OnTrickHandler.Raise(rival);
    EXPECT_EQ(voices->starts, before);
    // Effects switched off: nothing starts.
    GameSettings::Set(Setting::SoundEffects, false);
    Character::OnObstacleHitHandler.Raise(PlayerObject());
    EXPECT_EQ(voices->starts, before);
}

TEST_F(GameSounds, TheWaveLoopRisesWithTheWaveAndReleaseRunsDownAsAWhoosh) {
    GameSession& s = Begin();
    s.loop.RunFor(0.5f);
    ASSERT_TRUE(s.TapObject("StartButton"));
    s.loop.SetPointer(true);
    s.loop.RunFor(0.3f);
    const int loop = SourceOf(Cue::WaveRise);
    ASSERT_GE(loop, 0) << "no sound while the wave rises";
    const float lowPitch = voices->Pitch(loop), lowGain = voices->Gain(loop);
    s.loop.RunFor(0.7f);
    ASSERT_EQ(SourceOf(Cue::WaveRise), loop);
    EXPECT_GT(voices->Pitch(loop), lowPitch) << "the loop's pitch follows the wave up";
    EXPECT_GT(voices->Gain(loop), lowGain);
    EXPECT_LT(SourceOf(Cue::Whoosh), 0);

    s.loop.SetPointer(false);
    s.loop.RunFor(0.1f);
    EXPECT_GE(SourceOf(Cue::Whoosh), 0) << "letting go of a raised wave makes no whoosh";
    s.loop.RunFor(0.5f);
    EXPECT_LT(SourceOf(Cue::WaveRise), 0) << "the wave loop plays on after the release";
}

TEST_F(GameSounds, CoinsAlongAnArcClimbInPitchAndANewArcStartsLow) {
    StartRace();
    std::vector<float> pitches;
    auto coin = [&] {
        CoinController::OnCoinCountedHandler.Raise();
        pitches.push_back(voices->Pitch(SourceOf(Cue::Coin)));
        session->loop.RunFor(0.1f);
    };
    for (int i = 0; i < 3; ++i) coin();
    session->loop.RunFor(1.0f);   // past the arc
    coin();
    ASSERT_EQ(pitches.size(), 4u);
    EXPECT_LT(pitches[0], pitches[1]);
    EXPECT_LT(pitches[1], pitches[2]);
    EXPECT_FLOAT_EQ(pitches[3], pitches[0]) << "the next arc's first coin starts low again";
}

TEST_F(GameSounds, TheMenuAndTheRaceHaveTheirOwnMusicCrossFaded) {
    GameSession& s = Begin();
    s.loop.RunFor(0.5f);
    ASSERT_GE(SourceOf(Track::Menu), 0) << "the menu is silent";
    ASSERT_TRUE(s.TapObject("StartButton"));
    s.loop.RunFor(0.3f);
    ASSERT_GE(SourceOf(Track::Race), 0);
    EXPECT_GE(SourceOf(Track::Menu), 0) << "the menu's music cut off instead of fading";
    s.loop.RunFor(GameSound::Get().config().musicFadeSeconds);
    EXPECT_LT(SourceOf(Track::Menu), 0);
    EXPECT_GE(SourceOf(Track::Race), 0);
    // Music off: its bus is silent, the effects are not.
    GameSettings::Set(Setting::Music, false);
    EXPECT_EQ(voices->Gain(SourceOf(Track::Race)), 0.0f);
}

// The web page makes its sounds over the frames after the menu is up (its audio cannot start
// before the first tap anyway): the menu's music comes first and starts once made, a race
// started before its music was made gets it when it is, and then every sound is there.
TEST_F(GameSounds, SoundsMadeOverFramesStillPlayTheMenuAndRaceMusicAndEverySound) {
    GameSound::Get().MakeClipsOverFrames(true);
    struct Restore {
        ~Restore() { GameSound::Get().MakeClipsOverFrames(false); }
    } restore;
    GameSession& s = Begin();
    EXPECT_TRUE(GameSound::Get().clipsPending()) << "everything was made before the menu's first frame";
    s.loop.RunFor(0.25f);
    ASSERT_TRUE(GameSound::Get().Clip(Track::Menu)) << "the menu's music is not made first";
    EXPECT_GE(SourceOf(Track::Menu), 0) << "the menu's music does not start once made";
    EXPECT_FALSE(GameSound::Get().Clip(Track::Race));
    ASSERT_TRUE(s.TapObject("StartButton"));
    s.loop.RunFor(1.0f);
    EXPECT_FALSE(GameSound::Get().clipsPending());
    EXPECT_GE(SourceOf(Track::Race), 0) << "a race started before its music was made stays silent";
    for (size_t i = 0; i < size_t(Cue::Count); ++i) EXPECT_TRUE(GameSound::Get().Clip(Cue(i))) << "cue " << i;
}

}  // namespace
}  // namespace swell
