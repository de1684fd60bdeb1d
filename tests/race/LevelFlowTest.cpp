// The level from load to start and across loads: the interstitial rule, the session events,
// the finish placed for the level number, the start tap and the progress bar.
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "race/LevelGenerationConfig.h"
#include "scene/LevelAssets.h"
#include "scene/LevelScene.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

using LevelFlow = GameTest;

// Counts the interstitial shows the level asks for, on the live ad manager (the level's
// persistent object carries one; without an SDK no ad is ever ready). Without a live manager,
// placements on a persistent object of the test's own.
struct CountingAds {
    int interstitialShows = 0;
    explicit CountingAds(Scene& scene) {
        AdNetworkManager* m = AdNetworkManager::instance.Get();
        if (!m) {
            GameObject& obj = scene.CreateObject("TestAds");
            scene.DontDestroyOnLoad(obj);
            m = &obj.AddComponent<AdNetworkManager>();
            m->Interstitial = obj.AddComponent<Interstitial>();
            m->Rewarded = obj.AddComponent<Rewarded>();
            AdNetworkManager::instance = *m;
        }
        Interstitial& i = *m->Interstitial;
        i.OnShowNotReady.Add([this] { ++interstitialShows; });
        i.OnShowReady.Add([this] { ++interstitialShows; });
    }
};

void Reload(GameSession& s) {
    LevelController::Self()->RestartLevel();
    ASSERT_TRUE(s.WaitForLevel());
}

TEST_F(LevelFlow, AnInterstitialShowsOnEveryLoadButTheFirstUnlessARewardedAdWasAskedFor) {
    GameSession& s = Begin();
    CountingAds ads(s.runtime.scene);
    EXPECT_EQ(ads.interstitialShows, 0) << "first scene of the process";
    Reload(s);
    EXPECT_EQ(ads.interstitialShows, 1);
    Reload(s);
    EXPECT_EQ(ads.interstitialShows, 2);

    Level().GetReward();   // asked for, never earned
    EXPECT_TRUE(LevelController::watchRewarded);
    Reload(s);
    EXPECT_EQ(ads.interstitialShows, 2) << "no interstitial right after a rewarded ad was asked for";
    EXPECT_FALSE(LevelController::watchRewarded);
    Reload(s);
    EXPECT_EQ(ads.interstitialShows, 3);
    EXPECT_EQ(Application::VSyncCount(), 0);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST_F(LevelFlow, WithoutAnAdManagerTheAdCallsAreSkipped) {
    // The level scene as built, less its ad manager.
    session = std::make_unique<GameSession>();
    session->runtime.scene.RegisterScene(0, [](Scene& scene) {
        BuildLevelScene(scene);
        std::vector<AdNetworkManager*> managers;
        scene.FindComponentsInScene(managers);
        for (AdNetworkManager* m : managers) scene.Destroy(*m);
    });
    ASSERT_TRUE(session->WaitForLevel());
    ASSERT_EQ(AdNetworkManager::instance.Get(), nullptr);
    Reload(*session);   // would show an interstitial
    EXPECT_EQ(analytics.Count("inter_started"), 0);
    Level().GetReward();
    EXPECT_TRUE(LevelController::watchRewarded);
    EXPECT_EQ(analytics.Count("rewarded_started"), 0);
    Reload(*session);
    EXPECT_NE(LevelController::Self(), nullptr);
    EXPECT_FALSE(LevelController::watchRewarded);
}

TEST_F(LevelFlow, SessionEventsGoOutThreeSecondsAfterTheSceneCameUp) {
    GameSession& s = Begin();
    RunFor(2.9f);
    EXPECT_EQ(analytics.Count("session_first"), 0);
    RunFor(0.2f);
    EXPECT_EQ(analytics.Count("session_first"), 1);
    EXPECT_EQ(analytics.Count("session_start"), 1);
    EXPECT_EQ(store.GetInt("IsFirstSession"), 1);
    Reload(s);
    RunFor(3.5f);
    EXPECT_EQ(analytics.Count("session_first"), 1) << "once per installation";
    EXPECT_EQ(analytics.Count("session_start"), 1) << "once per process";

    FreshProcess();   // the next run of the app, same store
    Begin();
    RunFor(3.5f);
    EXPECT_EQ(analytics.Count("session_first"), 1);
    EXPECT_EQ(analytics.Count("session_start"), 2);
}

TEST_F(LevelFlow, AReloadWithinThreeSecondsPostponesTheSessionEvents) {
    GameSession& s = Begin();
    RunFor(2.0f);
    Reload(s);
    RunFor(2.0f);
    EXPECT_EQ(analytics.Count("session_start"), 0);
    RunFor(1.1f);
    EXPECT_EQ(analytics.Count("session_first"), 1);
    EXPECT_EQ(analytics.Count("session_start"), 1);
}

TEST_F(LevelFlow, TheStartTapStartsTheLevel) {
    store.SetInt("Level", 4);
    store.SetInt("MinusBonusSpeed", 2);
    store.SetInt("MinusBonusJump", 1);
    GameSession& s = Begin();
    EXPECT_TRUE(Level().MenuPanel->activeSelf());
    EXPECT_FALSE(Level().progressBarObj->activeSelf());
    Input::Reset();
    s.loop.SetPointer(true);   // holding before the start changes nothing
    s.loop.RunFor(0.5f);
    EXPECT_EQ(Player()._waveHeight, 0);
    s.loop.SetPointer(false);
    s.loop.Step();

    ASSERT_TRUE(s.TapObject("StartButton"));
    EXPECT_TRUE(LevelController::GameStarted);
    EXPECT_FALSE(Level().MenuPanel->activeSelf());
    EXPECT_FALSE(Level().butStart->activeSelf());
    EXPECT_TRUE(Level().progressBarObj->activeSelf());
    for (PlayerController* racer : {static_cast<PlayerController*>(&Player()), static_cast<PlayerController*>(&Rival())}) {
        EXPECT_EQ(racer->nonVisualBonusSpeed, 2);
        EXPECT_EQ(racer->nonVisualBonusJump, 1);
    }
    ASSERT_EQ(analytics.Count("level_started"), 1);
    for (const RecordedEvent& e : analytics.events)
        if (e.name == "level_started") {
            EXPECT_EQ(std::get<int>(e.fields.at(0).second), 5);
        }

    s.loop.SetPointer(true);   // now holding climbs
    s.loop.RunFor(0.5f);
    EXPECT_GT(Player()._waveHeight, 5);
}

TEST_F(LevelFlow, TheFinishIsPlacedForTheLevelNumberOnATenLevelCycle) {
    const LevelGenerationConfig& gen = *CurrentLevelAssets().levelGeneration;
    struct Case { int storedLevel; float maxExtra; };
    // Stored 9 is level 10: no extra; stored 8 is level 9: up to 9 extra steps; 10 is level 11: 1.
    for (Case c : {Case{9, 0}, Case{8, 9 * gen.addDistancePer10Level}, Case{10, gen.addDistancePer10Level}}) {
        float lowest = 1e9f, highest = -1e9f;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            FreshProcess();
            Random::Seed(seed);
            store.SetInt("Level", c.storedLevel);
            Begin();
            const float x = Level().Finish->position().x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        SCOPED_TRACE(testing::Message() << "stored level " << c.storedLevel);
        EXPECT_GE(lowest, gen.minDisLevel);
        EXPECT_LE(highest, gen.maxDisLevel + c.maxExtra);
        // With nine extra steps, some of the twelve courses run past the base range.
        if (c.maxExtra > 5 * gen.addDistancePer10Level) {
            EXPECT_GT(highest, gen.maxDisLevel);
        }
    }
}

TEST_F(LevelFlow, TheProgressBarRunsFromTheStartLineToTheFinish) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    const float start = Level()._startX;
    Place(start + 250, start + 240, start + 1000);
    Step();
    const float shown = Level().ProgressBar->fillAmount;
    EXPECT_NEAR(shown, 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(Level().scrollbarProgress->value, shown);
    Place(start + 1001, start + 990, start + 1000);
    Step();
    EXPECT_TRUE(Level().EffectsForFinish->activeSelf());
    EXPECT_FLOAT_EQ(Level().ProgressBar->fillAmount, shown) << "past the finish the bar holds its value";
}

}  // namespace
}  // namespace swell::test
