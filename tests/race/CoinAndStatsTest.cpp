// The level's coin count, the stored progress values and the pending rewards.
#include <filesystem>

#include "content/Pool.h"
#include "platform/ui/Text.h"
#include "scene/CoinArc.h"
#include "race/CoinController.h"
#include "tests/race/GameTestSupport.h"
#include "tests/sdk/SdkTestSupport.h"

namespace swell::test {
namespace {

using Coins = GameTest;

TEST_F(Coins, EachCoinObjectCountsOnceAndTheCounterShowsTheCount) {
    GameSession& s = Begin();
    Scene& scene = s.runtime.scene;
    GameObject& a = scene.CreateObject("coin a");
    GameObject& b = scene.CreateObject("coin b");
    GameObject& c = scene.CreateObject("coin c");
    CoinController::AddCoin(a);
    CoinController::AddCoin(a);   // two contacts before the coin is gone
    EXPECT_EQ(CoinController::Coins, 1);
    CoinController::AddCoin(b);
    CoinController::AddCoin(c);
    EXPECT_EQ(CoinController::Coins, 3);
    Step();
    EXPECT_EQ(FindComponentInScene<CoinController>()->text->text, "3");

    // A destroyed coin's id is never reused: a later coin counts.
    scene.Destroy(a);
    Step();
    GameObject& d = scene.CreateObject("coin d");
    CoinController::AddCoin(d);
    EXPECT_EQ(CoinController::Coins, 4);
}

TEST_F(Coins, TheCountStartsAgainOnTheNextCountersFirstFrame) {
    GameSession& s = Begin();
    CoinController::Coins = 6;
    Level().RestartLevel();
    EXPECT_EQ(CoinController::Coins, 6) << "the level end and the reward still read it";
    ASSERT_TRUE(s.WaitForLevel());
    EXPECT_EQ(CoinController::Coins, 0);
}

// An arc whose coins were collected comes back whole when its pool hands it out again, with
// coins taken from the level's reserve rather than cloned.
TEST_F(Coins, AReusedCoinArcIsWholeAgain) {
    Begin();
    Pool& pool = *Object("CoinArcPool").GetComponent<Pool>();
    GameObject* arcObject = nullptr;
    ASSERT_TRUE(pool.GetObject(0, arcObject));
    ASSERT_NE(arcObject, nullptr);
    Step();
    CoinArc& arc = *arcObject->GetComponent<CoinArc>();
    const int whole = int(arc.slots.size());
    ASSERT_GE(whole, 3);
    ASSERT_EQ(arc.CoinsPresent(), whole);
    Destroy(*arc.coins[0]);   // collected by the player
    Destroy(*arc.coins[2]);
    Step();
    EXPECT_EQ(arc.CoinsPresent(), whole - 2);
    const size_t spares = arc.reserve->transform.childCount();
    pool.CashObject(*arcObject);   // passed the cleaner
    GameObject* again = nullptr;
    for (size_t waiting = pool.CachedCount(); waiting > 0 && again != arcObject; --waiting) pool.GetObject(0, again);
    ASSERT_EQ(again, arcObject) << "the waiting copy is reused";
    EXPECT_EQ(arc.CoinsPresent(), whole);
    EXPECT_EQ(arc.reserve->transform.childCount(), spares - 2);
    for (int i = 0; i < whole; ++i) EXPECT_EQ(arc.coins[size_t(i)]->transform.localPosition(), arc.slots[size_t(i)]) << i;
}

TEST_F(Coins, CoinsCollectedInPlayReachThePurseAtTheLevelEnd) {
    GameSession& s = Begin();
    SurferBot bot(3);
    LevelResult r = s.PlayLevel(bot);
    ASSERT_TRUE(r.finished);
    EXPECT_GT(r.coins, 0) << "a level's coin arcs are worth climbing for";
    EXPECT_EQ(r.purse, r.coins);
    EXPECT_EQ(store.GetInt("Coins"), r.coins);
    EXPECT_GE(r.seconds, 25.0f);
    EXPECT_LE(r.seconds, 50.0f);
}

using Progress = GameTest;

TEST_F(Progress, AFirstRunStartsAtLevelOneWithNothing) {
    GameStats::Init();
    EXPECT_EQ(GameStats::CurrentLvl(), 0);
    EXPECT_EQ(GameStats::Coins(), 0);
    EXPECT_EQ(GameStats::SpeedLevel(), 0);
    EXPECT_EQ(GameStats::JumpLevel(), 0);
    EXPECT_FALSE(store.HasKey("Level")) << "reads never insert";
    Begin();
    EXPECT_EQ(Level().LevelText->text, "Level 1");
}

TEST_F(Progress, ValuesAreLoadedOnFirstUseAndEveryAssignmentIsSaved) {
    TempDir dir;
    const std::string path = (dir.path / "progress.store").string();
    {
        KeyValueStore file(path);
        file.SetInt("Level", 6);
        file.SetInt("Coins", -3);   // a damaged purse: reads as 0
        file.Save();
    }
    KeyValueStore file(path);
    Store::Use(&file);
    EXPECT_EQ(GameStats::CurrentLvl(), 6) << "loaded on first use, before any Init";
    EXPECT_EQ(GameStats::Coins(), 0);
    GameStats::SetJumpLevel(0);   // the same value as before still writes and saves
    EXPECT_TRUE(file.HasKey("JumpLevel"));
    EXPECT_FALSE(file.dirty());
    EXPECT_TRUE(KeyValueStore(path).HasKey("JumpLevel"));
    Store::Use(&store);
}

// Stored values at the ends of the int range or below zero (a damaged or edited save): the
// purse stops at the largest int instead of wrapping negative and being saved so, a negative
// purse or upgrade level reads as 0, and the level still plays like a new player's.
TEST_F(Progress, StoredValuesAtTheEdgesNeverWrapAndNegativeOnesReadAsZero) {
    constexpr int kMax = 2147483647;
    struct Case { const char* what; int coins, speedLevel, jumpLevel, levelCoins; bool fiveTimes; int purse; int speedBonus; };
    const Case cases[] = {
        {"purse near the top after a level", 2147483600, 0, 0, 100, false, kMax, 1},
        {"and after the five-times reward", 2147483600, 0, 0, 30, true, kMax, 1},
        {"negative purse", -50, 0, 0, 7, false, 7, 1},
        {"negative upgrade levels", 10, -5, -2147483647 - 1, 3, false, 13, 1},
        {"valid values unchanged", 100, 3, 2, 12, true, 160, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        store.SetInt("Coins", c.coins);
        store.SetInt("SpeedLevel", c.speedLevel);
        store.SetInt("JumpLevel", c.jumpLevel);
        GameSession& s = Begin();
        ASSERT_TRUE(s.TapObject("StartButton"));
        EXPECT_EQ(Player().SpeedBonus(), c.speedBonus);
        EXPECT_EQ(Rival().SpeedBonus(), c.speedBonus);
        EXPECT_GE(Player().JumpBonus(), 1);
        CoinController::Coins = c.levelCoins;
        DecideNow(true);
        Level().InvokeEndGameInstantly();
        if (c.fiveTimes) {
            GameManager::Getx5 = true;
            GameManager::GetRewarded();
        }
        EXPECT_EQ(GameStats::Coins(), c.purse);
        EXPECT_EQ(store.GetInt("Coins"), c.purse) << "saved as shown";
        FreshProcess();
    }
}

// A negative stored level used as it was gave level 1 a racer slower than a new player's,
// one that never reached the finish. It plays like a first level.
TEST_F(Progress, ANegativeStoredUpgradeLevelStillFinishesTheLevel) {
    store.SetInt("SpeedLevel", -3);
    store.SetInt("JumpLevel", -3);
    GameSession& s = Begin();
    SurferBot bot(3);
    const LevelResult r = s.PlayLevel(bot, 120);
    EXPECT_TRUE(r.finished);
    EXPECT_LT(r.seconds, 100);
}

TEST_F(Progress, RewardsApplyWhatIsPendingAndClearIt) {
    Begin();
    store.SetInt("Coins", 10);
    GameStats::Init();
    CoinController::Coins = 7;
    HumanController& player = Player();
    const int speedBonus = player.bonusSpeed, jumpBonus = player.bonusHeihgtWave;

    GameManager::GetRewarded();   // nothing pending
    EXPECT_EQ(GameStats::Coins(), 10);
    EXPECT_EQ(GameStats::SpeedLevel(), 0);

    GameManager::Getx5 = true;
    GameManager::GetRewarded();
    EXPECT_EQ(GameStats::Coins(), 38);
    EXPECT_FALSE(GameManager::Getx5);

    GameManager::upSpeed = true;
    GameManager::GetRewarded();
    EXPECT_EQ(store.GetInt("SpeedLevel"), 1);
    EXPECT_EQ(player.bonusSpeed, speedBonus + 1);
    EXPECT_EQ(player.bonusHeihgtWave, jumpBonus);
    EXPECT_EQ(store.GetInt("JumpLevel"), 0);
    EXPECT_FALSE(GameManager::upSpeed);

    GameManager::upJump = true;
    GameManager::GetRewarded();
    EXPECT_EQ(store.GetInt("JumpLevel"), 1);
    EXPECT_EQ(player.bonusHeihgtWave, jumpBonus + 1);
    EXPECT_EQ(GameStats::Coins(), 38);
}

TEST_F(Progress, AnUpgradeRewardWithoutThePlayersRacerStillRaisesTheStoredLevelOnce) {
    GameManager::upJump = true;
    GameManager::GetRewarded();   // no scene at all
    EXPECT_EQ(store.GetInt("JumpLevel"), 1);
    EXPECT_FALSE(GameManager::upJump);
}

}  // namespace
}  // namespace swell::test
