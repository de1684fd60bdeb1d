// The upgrade shop in the level scene: prices, texts, the coin and advertisement modes, coin
// purchases and ad-paid upgrades, as a player sees them on the menu.
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "race/GameStats.h"
#include "tests/menus/MenuSceneTest.h"
#include "tests/sdk/SdkTestSupport.h"

namespace swell::test {
namespace {

using UpgradeShop = MenuScene;

enum class Action { None, TapSpeed, TapJump, Restart };

struct ShopCase {
    const char* name;
    int coins, speedLevel, jumpLevel, level;
    Action action;
    // What the shop shows and holds afterwards.
    int expectCoins, expectSpeedLevel, expectJumpLevel, expectLevel;
    const char* speedPrice;
    const char* jumpPrice;
    const char* speedLv;
    const char* jumpLv;
    bool speedAds, jumpAds;
    int speedBought, jumpBought, speedBonusGain, jumpBonusGain;
};

TEST_F(UpgradeShop, PricesTextsModesAndCoinPurchases) {
    const ShopCase cases[] = {
        {"empty store", 0, 0, 0, 0, Action::None, 0, 0, 0, 0, "35", "40", "Lv.1", "Lv.1", true, true, 0, 0, 0, 0},
        {"purse exactly the Speed price", 35, 0, 0, 0, Action::TapSpeed, 0, 1, 0, 0, "55", "40", "Lv.2", "Lv.1", true, true,
         1, 0, 1, 0},
        {"Jump at level 2 from 100 coins", 100, 0, 2, 0, Action::TapJump, 20, 0, 3, 0, "35", "100", "Lv.1", "Lv.4", true,
         true, 0, 1, 0, 1},
        {"rich purse stays in coin mode", 500, 1, 1, 3, Action::TapSpeed, 445, 2, 1, 3, "75", "60", "Lv.3", "Lv.2", false,
         false, 1, 0, 1, 0},
        {"one coin short asks for an ad", 34, 0, 0, 0, Action::TapSpeed, 34, 0, 0, 0, "35", "40", "Lv.1", "Lv.1", true, true,
         0, 0, 0, 0},
        {"restart keeps the level index", 500, 3, 2, 6, Action::Restart, 0, 0, 0, 6, "35", "40", "Lv.1", "Lv.1", false, false,
         0, 0, 0, 0},
    };
    for (const ShopCase& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        analytics.events.clear();
        store.SetInt("Coins", c.coins);
        store.SetInt("SpeedLevel", c.speedLevel);
        store.SetInt("JumpLevel", c.jumpLevel);
        store.SetInt("Level", c.level);
        Begin();
        EXPECT_EQ(TextOf("Purse"), std::to_string(c.coins));
        RunFor(0.2f);   // the modes are chosen 0.1 s after the shop came up
        const int speedBonus = Player().bonusSpeed, jumpBonus = Player().bonusHeihgtWave;
        switch (c.action) {
            case Action::None: break;
            case Action::TapSpeed: ASSERT_TRUE(Tap("SpeedButton")); break;
            case Action::TapJump: ASSERT_TRUE(Tap("JumpButton")); break;
            case Action::Restart: Shop().RestartData(); break;
        }
        MainMenuController& shop = Shop();
        EXPECT_EQ(GameStats::Coins(), c.expectCoins);
        EXPECT_EQ(store.GetInt("Coins"), c.expectCoins) << "saved";
        EXPECT_EQ(store.GetInt("SpeedLevel"), c.expectSpeedLevel);
        EXPECT_EQ(store.GetInt("JumpLevel"), c.expectJumpLevel);
        EXPECT_EQ(store.GetInt("Level"), c.expectLevel);
        EXPECT_EQ(TextOf("Purse"), std::to_string(c.expectCoins));
        EXPECT_EQ(shop.SpeedUpCost->text, c.speedPrice);
        EXPECT_EQ(shop.JumpUpCost->text, c.jumpPrice);
        EXPECT_EQ(shop.SpeedUpLevel->text, c.speedLv);
        EXPECT_EQ(shop.JumpUpLevel->text, c.jumpLv);
        if (c.action != Action::Restart) {   // the reset redraws the texts only
            EXPECT_EQ(MainMenuController::upgradeSpeedAds, c.speedAds);
            EXPECT_EQ(MainMenuController::upgradeJumpAds, c.jumpAds);
            EXPECT_EQ(shop.upgradeSpeed[1]->activeSelf(), c.speedAds) << "the Speed look follows its mode";
            EXPECT_NE(shop.upgradeSpeed[0]->activeSelf(), c.speedAds);
            EXPECT_EQ(shop.upgradeJump[1]->activeSelf(), c.jumpAds);
            EXPECT_NE(shop.upgradeJump[0]->activeSelf(), c.jumpAds);
        }
        EXPECT_EQ(analytics.Count("buy_upgrade_speed"), c.speedBought);
        EXPECT_EQ(analytics.Count("buy_upgrade_jump"), c.jumpBought);
        EXPECT_EQ(Player().bonusSpeed - speedBonus, c.speedBonusGain) << "a bought upgrade acts at once";
        EXPECT_EQ(Player().bonusHeihgtWave - jumpBonus, c.jumpBonusGain);
        FreshProcess();
    }
}

// Damaged stored values: a level so high that its price passes the int range shows and
// charges the largest int (never a negative price); a negative level or purse reads as 0.
TEST_F(UpgradeShop, PricesOfDamagedStoredLevelsStayInRange) {
    struct Case { int coins, speedLevel, jumpLevel; const char* purse; const char* speedPrice; const char* speedLv; const char* jumpPrice; const char* jumpLv; };
    const Case cases[] = {
        {2147483647, 107374182, 0, "2147483647", "2147483647", "Lv.107374183", "40", "Lv.1"},
        {2147483647, 2147483647, 2147483647, "2147483647", "2147483647", "Lv.2147483647", "2147483647", "Lv.2147483647"},
        {-50, -5, -2147483647 - 1, "0", "35", "Lv.1", "40", "Lv.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedLevel);
        store.DeleteAll();
        store.SetInt("Coins", c.coins);
        store.SetInt("SpeedLevel", c.speedLevel);
        store.SetInt("JumpLevel", c.jumpLevel);
        Begin();
        RunFor(0.2f);
        MainMenuController& shop = Shop();
        EXPECT_EQ(TextOf("Purse"), c.purse);
        EXPECT_EQ(shop.SpeedUpCost->text, c.speedPrice);
        EXPECT_EQ(shop.SpeedUpLevel->text, c.speedLv);
        EXPECT_EQ(shop.JumpUpCost->text, c.jumpPrice);
        EXPECT_EQ(shop.JumpUpLevel->text, c.jumpLv);
        const int purse = GameStats::Coins(), price = std::stoi(c.speedPrice);
        ASSERT_TRUE(Tap("SpeedButton"));
        EXPECT_GE(GameStats::Coins(), 0);
        if (purse >= price) {
            EXPECT_EQ(GameStats::Coins(), purse - price);
        } else {
            EXPECT_EQ(GameStats::Coins(), purse) << "a short purse buys nothing";
        }
        FreshProcess();
    }
}

// Counts the saves of one file: each save writes a temp file and renames it over the file.
// The writes are watched as well, so that two renames never arrive as one merged event.
struct SaveCounter {
    explicit SaveCounter(const std::filesystem::path& file) : name(file.filename().string()) {
        fd = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(fd, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveCounter() { close(fd); }
    int Saves() {
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                auto* ev = reinterpret_cast<inotify_event*>(p);
                if ((ev->mask & IN_MOVED_TO) && ev->len && name == ev->name) ++saves;
                p += sizeof(inotify_event) + ev->len;
            }
        return saves;
    }
    std::string name;
    int fd = -1, saves = 0;
};

// A coin purchase is one save of the purse and the upgrade level together: a crash can never
// keep the coins spent without the level bought.
TEST_F(UpgradeShop, ACoinPurchaseIsOneSaveOfThePurseAndTheLevel) {
    TempDir dir;
    const std::filesystem::path file = dir.path / "progress.store";
    store.Open(file.string());
    store.SetInt("Coins", 100);
    store.Save();
    Begin();
    RunFor(0.2f);
    SaveCounter counter(file);
    ASSERT_TRUE(Tap("SpeedButton"));
    EXPECT_EQ(counter.Saves(), 1);
    KeyValueStore onDisk(file.string());
    EXPECT_EQ(onDisk.GetInt("Coins"), 65);
    EXPECT_EQ(onDisk.GetInt("SpeedLevel"), 1);
    ASSERT_TRUE(Tap("JumpButton"));
    EXPECT_EQ(counter.Saves(), 2);
    EXPECT_EQ(KeyValueStore(file.string()).GetInt("Coins"), 65 - 40);
    EXPECT_EQ(KeyValueStore(file.string()).GetInt("JumpLevel"), 1);
}

TEST_F(UpgradeShop, ACoinTapBeforeTheModesAreChosenBuysNothingWithAShortPurse) {
    for (int purse : {0, 34}) {   // the price is 35
        SCOPED_TRACE(purse);
        store.SetInt("Coins", purse);
        Begin();
        ASSERT_FALSE(MainMenuController::upgradeSpeedAds) << "coin mode until 0.1 s have passed";
        Shop().BuySpeedUp();
        EXPECT_EQ(GameStats::SpeedLevel(), 0);
        EXPECT_EQ(GameStats::Coins(), purse);
        EXPECT_EQ(analytics.Count("buy_upgrade_speed"), 0);
        EXPECT_EQ(analytics.Count("rewarded_started"), 0) << "coin mode asks for no ad";
        FreshProcess();
    }
}

TEST_F(UpgradeShop, AnAdPaidUpgradeShowsTheCoinLookAndSkipsTheNextInterstitial) {
    Begin();
    sdk.FireInitialized(ConsentDialogState::DoesNotApply);
    RunFor(0.2f);
    ASSERT_TRUE(MainMenuController::upgradeSpeedAds);
    const int bonus = Player().bonusSpeed;

    sdk.FireRewardedLoaded();
    ASSERT_TRUE(Tap("SpeedButton"));
    EXPECT_EQ(sdk.Count("ShowRewardedAd"), 1);
    EXPECT_EQ(GameStats::SpeedLevel(), 0) << "nothing before the reward is earned";
    sdk.FireRewardedReward();
    sdk.FireRewardedReward();   // a second reward event for the same ad pays nothing more
    MainMenuController& shop = Shop();
    EXPECT_EQ(store.GetInt("SpeedLevel"), 1);
    EXPECT_EQ(GameStats::Coins(), 0);
    EXPECT_EQ(Player().bonusSpeed, bonus + 1);
    EXPECT_FALSE(MainMenuController::upgradeSpeedAds);
    EXPECT_TRUE(shop.upgradeSpeed[0]->activeSelf());
    EXPECT_FALSE(shop.upgradeSpeed[1]->activeSelf());
    EXPECT_EQ(shop.imgSpeed->sprite, shop.spriteSpeed[0]);
    EXPECT_EQ(shop.SpeedUpCost->text, "55");
    EXPECT_EQ(analytics.Count("buy_upgrade_speed"), 0) << "not a coin purchase";

    // Jump is still in advertisement mode: it shows the coin look but still asks for an ad.
    ASSERT_TRUE(MainMenuController::upgradeJumpAds);
    ASSERT_TRUE(Tap("JumpButton"));
    EXPECT_TRUE(shop.upgradeJump[0]->activeSelf());
    EXPECT_FALSE(shop.upgradeJump[1]->activeSelf());
    EXPECT_TRUE(MainMenuController::upgradeJumpAds);
    EXPECT_EQ(shop.imgJump->sprite, shop.spriteJump[0]);
    EXPECT_EQ(FirstValuesOf("rewarded_started"), (std::vector<EventValue>{"upgrade_Speed", "upgrade_Jump"}));
    EXPECT_EQ(GameStats::JumpLevel(), 0);

    // The next level scene shows no interstitial, even with one loaded.
    sdk.FireInterstitialLoaded();
    Reload();
    EXPECT_EQ(sdk.Count("ShowInterstitial"), 0);
    EXPECT_EQ(analytics.Count("inter_started"), 0);
    EXPECT_FALSE(LevelController::watchRewarded);
    EXPECT_FALSE(MainMenuController::upgradeSpeedAds) << "a new shop starts in coin mode";
    Reload();
    EXPECT_EQ(sdk.Count("ShowInterstitial"), 1) << "the load after that shows one again";
}

// An ad-paid upgrade can be granted late: after the player moved on to the next level's menu,
// or just before the modes are chosen. Whenever it lands, the price on the label is the
// price the next coin tap charges, and it is the price of the level now owned.
TEST_F(UpgradeShop, ALateAdPaidUpgradeNeverLeavesAStalePrice) {
    for (float rewardAfterSeconds : {0.0f, 0.05f, 0.5f}) {
        SCOPED_TRACE(rewardAfterSeconds);
        store.DeleteAll();
        store.SetInt("Coins", 20);   // short of the 35: the Speed button asks for an ad
        Begin();
        sdk.FireInitialized(ConsentDialogState::DoesNotApply);
        RunFor(0.2f);
        ASSERT_TRUE(MainMenuController::upgradeSpeedAds);
        sdk.FireRewardedLoaded();
        ASSERT_TRUE(Tap("SpeedButton"));
        Reload();   // the player went on; the ad pays out later
        GameStats::SetCoins(200);
        RunFor(rewardAfterSeconds);
        sdk.FireRewardedReward();
        RunFor(0.2f);
        ASSERT_EQ(GameStats::SpeedLevel(), 1);
        EXPECT_EQ(Shop().SpeedUpCost->text, "55");
        EXPECT_EQ(Shop().SpeedUpLevel->text, "Lv.2");
        const int shown = std::stoi(std::string(Shop().SpeedUpCost->text));
        ASSERT_TRUE(Tap("SpeedButton"));
        EXPECT_EQ(GameStats::Coins(), 200 - shown) << "charged what the label said";
        EXPECT_EQ(GameStats::SpeedLevel(), 2);
        EXPECT_EQ(Shop().SpeedUpCost->text, "75");
        FreshProcess();
    }
}

TEST_F(UpgradeShop, TheInGameCoinCounterIsHiddenWhileTheMenuShows) {
    Begin();
    EXPECT_FALSE(Shown("CoinCounter"));
    EXPECT_TRUE(Shown("Shop"));
    ASSERT_TRUE(Tap("StartButton"));
    EXPECT_FALSE(Shown("Shop"));
    EXPECT_TRUE(Shown("CoinCounter"));
}

}  // namespace
}  // namespace swell::test
