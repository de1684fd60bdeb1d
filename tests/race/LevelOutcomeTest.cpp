// The end of a level as the player sees it: who crossed first, when the panel comes, what the
// purse and the stored progress say afterwards, and the five-times reward.
#include <map>

#include "race/CoinController.h"
#include "platform/ui/Image.h"
#include "racers/CameraController.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

using LevelOutcome = GameTest;

TEST_F(LevelOutcome, TheFirstRacerStrictlyPastTheFinishDecides) {
    struct Case {
        const char* what;
        float playerX, rivalX;
        bool decided, playerWins;
    };
    const Case cases[] = {
        {"player exactly on the line", 1000, 990, false, false},
        {"player just past", 1000.01f, 990, true, true},
        {"rival just past", 990, 1000.01f, true, false},
        {"both past in one frame: the first registered (the player) decides", 1001, 1002, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        Place(c.playerX, c.rivalX, 1000);
        Step();
        EXPECT_EQ(Level().gameOver, c.decided);
        EXPECT_EQ(Level().playerIsWin.has_value(), c.decided);
        if (c.decided) {
            EXPECT_EQ(*Level().playerIsWin, c.playerWins);
        }
        FreshProcess();
    }
}

TEST_F(LevelOutcome, TheOutcomeFollowsTenSecondsAfterTheCrossing) {
    for (bool playerWins : {true, false}) {
        SCOPED_TRACE(playerWins ? "win" : "loss");
        Begin();
        DecideNow(playerWins);
        RunFor(9.9f);
        EXPECT_FALSE(Level().outcomeApplied());
        EXPECT_FALSE(WinShown() || LoseShown());
        RunFor(0.2f);
        EXPECT_TRUE(Level().outcomeApplied());
        EXPECT_EQ(WinShown(), playerWins);
        EXPECT_EQ(LoseShown(), !playerWins);
        FreshProcess();
    }
}

TEST_F(LevelOutcome, TheBeachRouteAppliesTheOutcomeOnceAndOnlyAfterTheCrossing) {
    Begin();
    Level().InvokeEndGameInstantly();   // nobody past the finish yet: nothing happens
    Step();
    EXPECT_FALSE(Level().outcomeApplied());
    DecideNow(true);
    Level().InvokeEndGameInstantly();
    EXPECT_TRUE(WinShown());
    EXPECT_EQ(GameStats::CurrentLvl(), 1);
    RunFor(10.5f);   // the 10-second route was stopped
    Level().InvokeEndGameInstantly();   // a beach reached late must not apply it again
    EXPECT_EQ(GameStats::CurrentLvl(), 1);
    EXPECT_EQ(analytics.Count("level_completed"), 1);
}

TEST_F(LevelOutcome, ControlIsTakenAwayOnlyAfterTheCrossing) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    Level().DisableControlOnEndGame();   // before the finish: ignored
    EXPECT_FALSE(Player().endLevel);
    EXPECT_FALSE(Rival().endLevel);

    DecideNow(true);
    s.loop.SetPointer(true);
    Step();
    Level().DisableControlOnEndGame();
    EXPECT_TRUE(Player().endLevel);
    EXPECT_TRUE(Rival().endLevel);
    EXPECT_TRUE(Player().InputController->gameOver);
    EXPECT_FALSE(Player().InputController->Tap);
    EXPECT_EQ(Player()._characterWishSpeed, 0);
    EXPECT_EQ(Rival()._actionTime, 100);
    EXPECT_TRUE(Rival()._downWave);
    RunFor(0.5f);
    EXPECT_FALSE(Player().InputController->Tap) << "holding no longer counts";
}

// After the crossing the rival drops 100 back on a win and draws 100 ahead on a loss; a win
// takes the rival's crown away, a loss takes nothing. The crowns are frozen (as after the
// control trigger) so only the crossing can change them.
TEST_F(LevelOutcome, TheCrossingShiftsEveryRacersWindowAndTakesTheLosersCrown) {
    struct Case { bool playerWins; float endDelta; bool playerCrown, rivalCrown; };
    for (const Case& c : {Case{true, -100, true, false}, Case{false, 100, true, true}}) {
        SCOPED_TRACE(c.playerWins ? "win" : "loss");
        Begin();
        for (PlayerController* r : {static_cast<PlayerController*>(&Player()), static_cast<PlayerController*>(&Rival())}) {
            r->endLevel = true;
            r->Crown->SetActive(true);
            EXPECT_EQ(r->EndDelta(), 0);
        }
        DecideNow(c.playerWins);
        EXPECT_EQ(Player().EndDelta(), c.endDelta);
        EXPECT_EQ(Rival().EndDelta(), c.endDelta);
        EXPECT_EQ(Player().Crown->activeSelf(), c.playerCrown);
        EXPECT_EQ(Rival().Crown->activeSelf(), c.rivalCrown);
        FreshProcess();
    }
}

// The shifted window is what the player sees: after a win the rival falls back behind the
// player, after a loss it runs ahead of the usual lead.
TEST_F(LevelOutcome, AfterAWinTheRivalFallsBackAndAfterALossItDrawsAhead) {
    for (bool playerWins : {true, false}) {
        SCOPED_TRACE(playerWins ? "win" : "loss");
        GameSession& s = Begin();
        ASSERT_TRUE(s.TapObject("StartButton"));
        DecideNow(playerWins);
        RunFor(9);
        if (playerWins) {
            EXPECT_LT(Rival().MinusDeltaDistance(), -60) << "lag bound moved toward -100 + [-30, 30]";
            EXPECT_LT(Rival().PlusDeltaDistance(), 0) << "lead bound moved toward -100 + [30, 60)";
        } else {
            EXPECT_GT(Rival().MinusDeltaDistance(), 40);
            EXPECT_GT(Rival().PlusDeltaDistance(), 100);
        }
        FreshProcess();
    }
}

TEST_F(LevelOutcome, TheLevelEndStopsTheCameraRemovesTheCleanerFillsTheBarAndClearsTheShopsAdFlag) {
    for (bool playerWins : {true, false}) {
        SCOPED_TRACE(playerWins ? "win" : "loss");
        Begin();
        MainMenuController::watchRewarded = true;   // an upgrade was paid by an ad before the start
        ASSERT_NE(Level().CameraController.Get(), nullptr);
        ASSERT_NE(Level().Cleaner.Get(), nullptr);
        DecideNow(playerWins);
        RunFor(9.5f);
        EXPECT_TRUE(MainMenuController::watchRewarded) << "kept until the outcome";
        if (playerWins) {
            EXPECT_LT(Level().ProgressBar->fillAmount, 1) << "left where it was at the crossing";
        }
        RunFor(0.6f);
        ASSERT_TRUE(Level().outcomeApplied());
        if (playerWins) {
            EXPECT_EQ(Level().ProgressBar->fillAmount, 1) << "a won level fills the bar";
        }
        EXPECT_FALSE(MainMenuController::watchRewarded);
        EXPECT_EQ(Level().CameraController.Get(), nullptr) << "the camera no longer follows";
        EXPECT_EQ(FindObjectByName("Cleaner"), nullptr) << "nothing returns to a pool any more";
        FreshProcess();
    }
}

std::map<std::string, int> Snapshot(const KeyValueStore& store) {
    std::map<std::string, int> values;
    for (const char* key : {"Level", "Coins", "SpeedLevel", "JumpLevel", "MinusBonusSpeed", "MinusBonusJump", "IsFirstSession"})
        if (store.HasKey(key)) values[key] = store.GetInt(key);
    return values;
}

TEST_F(LevelOutcome, AWinAdvancesTheStoredLevelAndCreditsTheLevelsCoins) {
    store.SetInt("Level", 4);
    store.SetInt("Coins", 100);
    Begin();
    CoinController::Coins = 12;   // collected in this level
    DecideNow(true);
    RunFor(10.1f);
    ASSERT_TRUE(WinShown());
    EXPECT_EQ(store.GetInt("Level"), 5);
    EXPECT_EQ(store.GetInt("Coins"), 112);
    EXPECT_FALSE(store.dirty()) << "the level and the purse are saved at once";
    EXPECT_EQ(Level().LowCoinsButton->text, "12");
    // "level_started" would carry 5 for this level; "level_completed" carries the same number.
    ASSERT_EQ(analytics.Count("level_completed"), 1);
    for (const RecordedEvent& ev : analytics.events)
        if (ev.name == "level_completed") {
            EXPECT_EQ(std::get<int>(ev.fields.at(0).second), 5);
        }
}

TEST_F(LevelOutcome, ALossCreditsOnlyTheCoins) {
    store.SetInt("Level", 4);
    store.SetInt("Coins", 100);
    store.SetInt("SpeedLevel", 3);
    store.SetInt("MinusBonusSpeed", 1);
    Begin();
    RunFor(3.5f);   // the session events have gone out
    std::map<std::string, int> before = Snapshot(store);
    CoinController::Coins = 9;
    DecideNow(false);
    RunFor(10.1f);
    ASSERT_TRUE(LoseShown());
    std::map<std::string, int> after = Snapshot(store);
    EXPECT_EQ(after["Coins"], 109);
    after.erase("Coins");
    before.erase("Coins");
    EXPECT_EQ(after, before);
    EXPECT_EQ(Level().CoinsToLose->text, "9");
    for (const RecordedEvent& ev : analytics.events)
        if (ev.name == "level_failed") {
            EXPECT_EQ(std::get<int>(ev.fields.at(0).second), 4);
        }
    EXPECT_EQ(analytics.Count("level_failed"), 1);
}

TEST_F(LevelOutcome, AWinWearsOffOneBoughtUpgradeLevelButNeverMoreThanWereBought) {
    struct Case { int speed, minusSpeed, expectedMinusSpeed, jump, minusJump, expectedMinusJump; };
    const Case cases[] = {{3, 1, 2, 0, 0, 0}, {3, 3, 3, 2, 0, 1}, {0, 0, 0, 5, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << "/" << c.minusSpeed << " jump " << c.jump << "/" << c.minusJump);
        store.DeleteAll();
        store.SetInt("SpeedLevel", c.speed);
        store.SetInt("MinusBonusSpeed", c.minusSpeed);
        store.SetInt("JumpLevel", c.jump);
        store.SetInt("MinusBonusJump", c.minusJump);
        Begin();
        DecideNow(true);
        RunFor(10.1f);
        EXPECT_EQ(store.GetInt("MinusBonusSpeed"), c.expectedMinusSpeed);
        EXPECT_EQ(store.GetInt("MinusBonusJump"), c.expectedMinusJump);
        FreshProcess();
    }
}

// An upgrade wears off over the won levels that follow, back to where a player who never
// bought anything rides (bonus 1), never below it: after any number of wins, a bought level
// leaves the player at least as fast and as high-climbing as not buying it.
TEST_F(LevelOutcome, AnUpgradeWearsOffBackToTheStartNeverBelowIt) {
    struct Case { int level, counter, wins, bonusAfter; };
    const Case cases[] = {
        {0, 0, 0, 1}, {0, 0, 3, 1}, {1, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 0, 2}, {2, 0, 1, 1},
        {2, 0, 4, 1}, {3, 1, 1, 1}, {5, 0, 2, 3}, {5, 4, 0, 1}, {5, 1, 1, 3},
    };
    // The effective Speed and Jump bonus at the start of the level after `wins` won levels.
    auto bonusAfterWins = [&](int level, int counter, int wins) {
        store.DeleteAll();
        store.SetInt("SpeedLevel", level);
        store.SetInt("JumpLevel", level);
        store.SetInt("MinusBonusSpeed", counter);
        store.SetInt("MinusBonusJump", counter);
        GameSession& s = Begin();
        for (int w = 0; w < wins; ++w) {
            DecideNow(true);
            Level().InvokeEndGameInstantly();
            EXPECT_TRUE(s.Continue());
        }
        EXPECT_TRUE(s.TapObject("StartButton"));
        const int speed = Player().SpeedBonus(), jump = Player().JumpBonus();
        EXPECT_EQ(speed, jump);
        EXPECT_EQ(Rival().SpeedBonus(), speed) << "the rival reads the same values";
        FreshProcess();
        return speed;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", counter " << c.counter << ", wins " << c.wins);
        const int bonus = bonusAfterWins(c.level, c.counter, c.wins);
        EXPECT_EQ(bonus, c.bonusAfter);
        EXPECT_GE(bonus, 1);
        EXPECT_GE(bonusAfterWins(c.level + 1, c.counter, c.wins), bonus) << "one more bought level is never slower";
        EXPECT_EQ(store.GetInt("SpeedLevel"), c.level + 1) << "stored levels kept as they are";
    }
}

// A test double for the ad manager: placements on a persistent object, with the manager as
// the live instance. No ad is ever ready; a test pays a reward by running the stored action.
struct FakeAds {
    Ref<AdNetworkManager> manager;
    Ref<Interstitial> interstitial;
    Ref<Rewarded> rewarded;
    int interstitialShows = 0;
    int rewardedShows = 0;

    // Listens on the live ad manager (the level's persistent object carries one); without one,
    // on placements of its own.
    explicit FakeAds(Scene& scene) {
        AdNetworkManager* live = AdNetworkManager::instance.Get();
        if (!live) {
            GameObject& obj = scene.CreateObject("TestAds");
            scene.DontDestroyOnLoad(obj);
            live = &obj.AddComponent<AdNetworkManager>();
            live->Interstitial = obj.AddComponent<Interstitial>();
            live->Rewarded = obj.AddComponent<Rewarded>();
            AdNetworkManager::instance = *live;
        }
        auto& m = *live;
        auto& i = *m.Interstitial;
        auto& r = *m.Rewarded;
        manager = m;
        interstitial = i;
        rewarded = r;
        i.OnShowNotReady.Add([this] { ++interstitialShows; });
        i.OnShowReady.Add([this] { ++interstitialShows; });
        r.OnShowNotReady.Add([this](const std::string&) { ++rewardedShows; });
        r.OnShowReady.Add([this](const std::string&) { ++rewardedShows; });
    }
    static void PayReward() {
        if (Rewarded::onWatched) Rewarded::onWatched();
    }
};

TEST_F(LevelOutcome, TheFiveTimesRewardAddsFourMoreTimesTheLevelsCoinsOnce) {
    Begin();
    FakeAds ads(session->runtime.scene);
    CoinController::Coins = 12;
    DecideNow(true);
    RunFor(10.6f);   // the panel takes taps half a second after it shows
    ASSERT_TRUE(WinShown());
    EXPECT_EQ(GameStats::Coins(), 12);
    ASSERT_TRUE(session->TapObject("X5Button"));
    EXPECT_EQ(ads.rewardedShows, 1);
    EXPECT_TRUE(LevelController::watchRewarded);
    EXPECT_EQ(GameStats::Coins(), 12) << "nothing is paid before the reward is earned";

    FakeAds::PayReward();
    EXPECT_EQ(GameStats::Coins(), 60);
    EXPECT_EQ(store.GetInt("Coins"), 60);
    EXPECT_TRUE(LevelController::PlayerControllers.empty());
    EXPECT_TRUE(session->runtime.scene.LoadPending()) << "the reward reloads the level";
    FakeAds::PayReward();   // a second reward event for the same level
    EXPECT_EQ(GameStats::Coins(), 60);
    EXPECT_FALSE(GameManager::Getx5);
    ASSERT_TRUE(session->WaitForLevel());
    EXPECT_EQ(GameStats::Coins(), 60) << "paid from the level's coins before the reload, once";
    EXPECT_EQ(CoinController::Coins, 0);
}

TEST_F(LevelOutcome, AFiveTimesRewardThatIsNeverEarnedPaysNothing) {
    Begin();
    FakeAds ads(session->runtime.scene);
    CoinController::Coins = 12;
    DecideNow(true);
    RunFor(10.6f);   // the panel takes taps half a second after it shows
    ASSERT_TRUE(session->TapObject("X5Button"));   // no ad is ready: nothing is earned
    RunFor(1);
    EXPECT_EQ(GameStats::Coins(), 12);
    ASSERT_TRUE(session->Continue());
    EXPECT_EQ(GameStats::Coins(), 12);
    FakeAds::PayReward();   // a reward arriving once its level is gone pays nothing
    EXPECT_EQ(GameStats::Coins(), 12);
    EXPECT_EQ(store.GetInt("Coins"), 12);
}

TEST_F(LevelOutcome, ContinueReloadsTheSceneForTheNextLevel) {
    Begin();
    const ObjectId firstController = LevelController::_self.get().id;
    const ObjectId telemetry = TelemetryManager::instance.get().id;
    CoinController::Coins = 5;
    DecideNow(true);
    RunFor(10.1f);
    ASSERT_TRUE(session->Continue());
    EXPECT_FALSE(LevelController::_self.get().id == firstController);
    EXPECT_EQ(Level().LevelText->text, "Level 2");
    EXPECT_EQ(Level().progressTxtLvl->text, "2");
    EXPECT_EQ(Level().progressTxtLvlNext->text, "3");
    EXPECT_TRUE(Level().MenuPanel->activeSelf());
    EXPECT_FALSE(LevelController::GameStarted);
    EXPECT_FALSE(WinShown());
    EXPECT_EQ(CoinController::Coins, 0);
    EXPECT_EQ(LevelController::PlayerControllers.size(), 2u) << "each racer registered once";
    EXPECT_TRUE(TelemetryManager::instance.get().id == telemetry) << "the persistent registry stays; the copy went";
    std::vector<TelemetryManager*> registries;
    session->runtime.scene.FindComponentsInScene(registries);
    EXPECT_EQ(registries.size(), 1u);

    // A loss retries the same level.
    DecideNow(false);
    RunFor(10.1f);
    ASSERT_TRUE(session->Continue());
    EXPECT_EQ(Level().LevelText->text, "Level 2");
}

}  // namespace
}  // namespace swell::test
