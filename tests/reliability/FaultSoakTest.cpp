// The fault soak: the level scene with its menus, headless, over the shipped local ad network
// in one fault mode, for many levels. The seeded bot plays every level, taps the upgrade
// buttons and, after some wins, the five-times button; it watches most rewarded ads to the
// end, closes some early and closes every interstitial. Invariants, checked on every frame by
// a frame system and after every level:
// - the purse (in memory and in the store) is never negative, and every change of it, or of
//   an upgrade level, is a coin purchase at the shown price, the level's coins at its end, or
//   one reward payout;
// - no reward is paid twice: at most one payout for each rewarded show request;
// - the level index changes only by +1, on the frame a won level applies its outcome;
// - pools stay bounded (copies under each pool's parent);
// - the live objects at each level's menu stay flat across reloads (ObjectRegistry and the
//   scene's own count), so nothing leaks from one scene load to the next.
// One result line per mode. SWELL_SOAK_LEVELS sets the levels (default 20; the "long" label
// runs 1,000 per mode, under the sanitizers in CI's sanitizer build).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "content/Pool.h"
#include "menus/MainMenuController.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "race/CoinController.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "scene/LevelAssets.h"
#include "tests/monetization/AdTestWorld.h"
#include "tests/reliability/ChildProcess.h"

namespace swell::test {
namespace {

constexpr size_t kPoolBound = 64;   // copies under one pool's parent

struct FaultMode {
    const char* name;
    AdNetworkFaults faults;
};

AdNetworkFaults Faults(void (*set)(AdNetworkFaults&)) {
    AdNetworkFaults f;
    set(f);
    return f;
}

const FaultMode kModes[] = {
    {"no_fill", Faults([](AdNetworkFaults& f) { f.noFill = true; })},
    {"failed_display", Faults([](AdNetworkFaults& f) { f.failDisplay = true; })},
    {"reward_twice", Faults([](AdNetworkFaults& f) { f.rewardTwice = true; })},
    {"late_reward", Faults([](AdNetworkFaults& f) { f.lateReward = true; })},
    {"hidden_twice", Faults([](AdNetworkFaults& f) { f.hiddenTwice = true; })},
    // Offline for the first ten minutes of the run: about fifteen levels.
    {"no_network_at_start", Faults([](AdNetworkFaults& f) {
         f.noNetworkAtStart = true;
         f.noNetworkSeconds = 600;
     })},
};

// Watches the progress values at the end of every frame and explains every change.
class Ledger final : public FrameSystem {
public:
    explicit Ledger(LocalAdNetwork& network) : network_(network) { Take(); }

    int showRequests = 0;             // rewarded Show calls (ready or not)
    int payouts = 0;
    int maxPayoutsPerShow = 0;
    int coinPurchases = 0;
    int lowestPurse = INT_MAX;
    bool bannerEverShown = false;
    std::vector<std::string> violations;

    void Render() override {
        const Values now = Read();
        lowestPurse = std::min({lowestPurse, now.coins, Store::GetInt("Coins", 0)});
        if (now.coins < 0 || Store::GetInt("Coins", 0) < 0) Violation("the purse went negative");
        bannerEverShown = bannerEverShown || network_.Banner().visible;
        Explain(prev_, now);
        prev_ = now;
    }

    void Take() { prev_ = Read(); }

private:
    struct Values {
        int coins = 0, speed = 0, jump = 0, level = 0;
    };
    static Values Read() { return {GameStats::Coins(), GameStats::SpeedLevel(), GameStats::JumpLevel(), GameStats::CurrentLvl()}; }

    void Violation(const std::string& what) {
        if (violations.size() < 20) violations.push_back("frame " + std::to_string(Time::FrameCount()) + ": " + what);
    }

    void Payout() {
        ++payouts;
        if (showRequests == 0) return Violation("a reward paid before any rewarded show");
        const int n = ++payoutsByShow_[showRequests];
        maxPayoutsPerShow = std::max(maxPayoutsPerShow, n);
        if (n > 1) Violation("show " + std::to_string(showRequests) + " paid " + std::to_string(n) + " times");
    }

    void Explain(const Values& was, const Values& now) {
        LevelController* lc = LevelController::Self();
        const bool outcomeNow = lc && lc->outcomeApplied() && !(lc->GetId() == creditedFor_);
        if (outcomeNow) creditedFor_ = lc->GetId();
        if (now.level != was.level) {
            const bool won = outcomeNow && lc->playerIsWin.value_or(false);
            if (!(won && now.level == was.level + 1))
                Violation("level index " + std::to_string(was.level) + " -> " + std::to_string(now.level) +
                          (won ? " on a win" : " without a win"));
        }
        const int dCoins = now.coins - was.coins, dSpeed = now.speed - was.speed, dJump = now.jump - was.jump;
        if (dCoins == 0 && dSpeed == 0 && dJump == 0) return;
        const int levelCoins = CoinController::Coins;
        if (dSpeed == 1 && dJump == 0 && dCoins == -(20 * was.speed + 35)) ++coinPurchases;
        else if (dJump == 1 && dSpeed == 0 && dCoins == -(20 * was.jump + 40)) ++coinPurchases;
        else if (dCoins == 0 && dSpeed + dJump == 1 && dSpeed >= 0 && dJump >= 0) Payout();
        else if (dSpeed == 0 && dJump == 0 && outcomeNow && dCoins == levelCoins) {}   // the level's coins
        else if (dSpeed == 0 && dJump == 0 && !outcomeNow && dCoins == 4 * levelCoins) Payout();   // five times
        else {
            std::ostringstream s;
            s << "unexplained change: coins " << was.coins << " -> " << now.coins << ", speed " << was.speed << " -> "
              << now.speed << ", jump " << was.jump << " -> " << now.jump << " (level coins " << levelCoins << ")";
            Violation(s.str());
        }
    }

    LocalAdNetwork& network_;
    Values prev_;
    ObjectId creditedFor_;
    std::map<int, int> payoutsByShow_;
};

struct SoakResult {
    int levels = 0, wins = 0, losses = 0, timeouts = 0;
    int adsWatched = 0, adsSkipped = 0, adsNotShown = 0, interstitialsClosed = 0;
    size_t maxPoolCopies = 0;
    size_t liveMin = SIZE_MAX, liveMax = 0, firstHalfLiveMax = 0, secondHalfLiveMax = 0;
    size_t sceneMin = SIZE_MAX, sceneMax = 0, firstHalfSceneMax = 0, secondHalfSceneMax = 0;
    int firstLevel = 0, lastLevel = 0;
};

class FaultSoak : public ::testing::TestWithParam<FaultMode> {};

class Player {
public:
    Player(GameSession& s, LocalAdNetwork& n, uint64_t seed) : session(s), network(n), rng(uint32_t(seed)) {}
    GameSession& session;
    LocalAdNetwork& network;
    std::mt19937 rng;
    SoakResult r;

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    // Closes an interstitial that came up with the scene, once its close control shows.
    void CloseInterstitial() {
        if (network.Overlay().kind != AdOverlayKind::Interstitial) return;
        if (session.loop.RunUntil([&] { return network.Overlay().closeAvailable; }, 10) && network.Close()) ++r.interstitialsClosed;
        session.loop.Step();
    }

    // After a tap that asked for a rewarded ad: watch it to the end, or give up early.
    void WatchOrSkip() {
        session.loop.Step();
        if (network.Overlay().kind != AdOverlayKind::Rewarded) {
            ++r.adsNotShown;
            return;
        }
        if (Chance(0.2)) {
            session.loop.RunFor(2);
            network.Close();
            ++r.adsSkipped;
        } else {
            session.loop.RunUntil([&] { return network.Overlay().rewardEarned; }, 20);
            network.Close();
            ++r.adsWatched;
        }
        session.loop.Run(3);   // the reward and hidden events arrive with the next frames
    }

    void Shop() {
        const int taps = int(rng() % 3);
        for (int i = 0; i < taps; ++i) {
            const bool speed = Chance(0.5);
            const bool adMode = speed ? MainMenuController::upgradeSpeedAds : MainMenuController::upgradeJumpAds;
            if (!session.TapObject(speed ? "SpeedButton" : "JumpButton")) continue;
            if (adMode) WatchOrSkip();
        }
    }

    void SampleObjects(int index, int total) {
        const size_t live = ObjectRegistry::LiveCount();
        const size_t inScene = session.runtime.scene.ObjectCount();
        r.liveMin = std::min(r.liveMin, live);
        r.liveMax = std::max(r.liveMax, live);
        r.sceneMin = std::min(r.sceneMin, inScene);
        r.sceneMax = std::max(r.sceneMax, inScene);
        const bool firstHalf = index < total / 2;
        size_t& liveHalf = firstHalf ? r.firstHalfLiveMax : r.secondHalfLiveMax;
        size_t& sceneHalf = firstHalf ? r.firstHalfSceneMax : r.secondHalfSceneMax;
        liveHalf = std::max(liveHalf, live);
        sceneHalf = std::max(sceneHalf, inScene);
    }

    void MeasurePools() {
        std::vector<Pool*> pools;
        session.runtime.scene.FindComponentsInScene(pools);
        for (Pool* p : pools)
            if (Transform* parent = p->Parent()) r.maxPoolCopies = std::max(r.maxPoolCopies, parent->childCount());
    }

    // One level from its menu to the next level's menu; false when the next did not come up.
    bool PlayOne(SurferBot& bot) {
        Shop();
        const LevelResult level = session.PlayLevel(bot);
        ++r.levels;
        if (!level.finished) ++r.timeouts;
        else if (level.won) ++r.wins;
        else ++r.losses;
        MeasurePools();
        if (level.finished && level.won && Chance(0.5)) {
            session.loop.RunFor(0.5f);
            if (session.TapObject("X5Button")) {
                WatchOrSkip();
                if (!(LevelController::Self() && LevelController::Self()->outcomeApplied()))
                    return session.WaitForLevel();   // the reward reloaded the level itself
            }
        }
        return session.Continue();
    }
};

int SoakLevels() {
    const char* v = std::getenv("SWELL_SOAK_LEVELS");
    return v && *v ? std::max(2, std::atoi(v)) : 20;
}

TEST_P(FaultSoak, InvariantsHoldAfterEveryLevel) {
    const FaultMode& mode = GetParam();
    const int levels = SoakLevels();
    ScratchDir dir(std::string("soak-") + mode.name);
    ResetAllStatics(21);
    MemoryLogSink log;
    Log::AddSink(&log);
    Log::RemoveSink(Log::StderrSink());

    AdSettings settings = AdSettings::Load(AssetDirectory() + "/settings.json");
    ASSERT_TRUE(settings.adsEnabled);
    LocalAdNetworkDef def;
    def.dataDir = dir.path;
    def.fillRate01 = settings.adNetwork.fillRate01;
    def.loadLatencySeconds = settings.adNetwork.loadLatencySeconds;
    def.seed = 5;
    def.consentDialogState = ConsentDialogState::DoesNotApply;
    def.faults = mode.faults;

    // Declared before the session: the scene's components hold them until it ends.
    KeyValueStore store((dir.path / "progress.store").string());
    LocalAdNetwork network(def);
    RecordingAnalytics analytics;
    Store::Use(&store);
    TelemetryManager::UseSdk(&analytics);
    AdNetworkManager::UseSdk(&network, settings);
    // The device is offline exactly while the network is: the ad manager asks the device.
    auto followNetwork = [&] {
        Application::OverrideReachability(network.IsNetworkReachable() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                                       : NetworkReachability::NotReachable);
    };
    followNetwork();
    Ledger ledger(network);
    SoakResult result;
    {
        GameSession session;
        session.runtime.scene.RegisterScene(0, BuildLevelSceneWithMenus);
        SurferBot bot(21);
        Player player(session, network, 21);
        ASSERT_TRUE(session.WaitForLevel());
        ASSERT_TRUE(AdNetworkManager::instance && AdNetworkManager::instance->Rewarded);
        Rewarded& rewarded = *AdNetworkManager::instance->Rewarded;
        rewarded.OnShowReady.Add([&](const std::string&) { ++ledger.showRequests; });
        rewarded.OnShowNotReady.Add([&](const std::string&) { ++ledger.showRequests; });
        ledger.Take();
        session.runtime.scene.AddSystem(&ledger);
        player.r.firstLevel = GameStats::CurrentLvl();

        for (int i = 0; i < levels; ++i) {
            followNetwork();
            player.CloseInterstitial();
            player.SampleObjects(i, levels);
            const bool next = player.PlayOne(bot);
            if (!next || !ledger.violations.empty()) {
                ADD_FAILURE() << mode.name << ", level " << i + 1 << (next ? "" : ": the next level did not come up");
                break;
            }
            if (player.r.maxPoolCopies > kPoolBound) {
                ADD_FAILURE() << mode.name << ", level " << i + 1 << ": a pool holds " << player.r.maxPoolCopies << " copies";
                break;
            }
        }
        session.runtime.scene.RemoveSystem(&ledger);
        result = player.r;
        result.lastLevel = GameStats::CurrentLvl();
    }

    const SoakResult& r = result;
    const bool flat = r.secondHalfLiveMax <= r.firstHalfLiveMax && r.secondHalfSceneMax <= r.firstHalfSceneMax;
    const bool held = ledger.violations.empty() && ledger.lowestPurse >= 0 && ledger.maxPayoutsPerShow <= 1 &&
                      r.maxPoolCopies <= kPoolBound && flat && r.lastLevel - r.firstLevel == r.wins && r.timeouts == 0;
    std::printf("fault soak [%s]: %d levels (%d wins, %d losses, %d timeouts); rewarded shows %d: watched %d, closed early %d, "
                "not shown %d; payouts %d (at most %d per show); coin purchases %d; interstitials closed %d; banner %s; "
                "purse lowest %d, final %d; level %d -> %d; pool copies at most %zu (bound %zu); live objects at the menu "
                "%zu..%zu (halves %zu / %zu), scene objects %zu..%zu (halves %zu / %zu); %s\n",
                mode.name, r.levels, r.wins, r.losses, r.timeouts, ledger.showRequests, r.adsWatched, r.adsSkipped,
                r.adsNotShown, ledger.payouts, ledger.maxPayoutsPerShow, ledger.coinPurchases, r.interstitialsClosed,
                ledger.bannerEverShown ? "shown" : "never shown", ledger.lowestPurse, GameStats::Coins(), r.firstLevel,
                r.lastLevel, r.maxPoolCopies, kPoolBound, r.liveMin, r.liveMax, r.firstHalfLiveMax, r.secondHalfLiveMax,
                r.sceneMin, r.sceneMax, r.firstHalfSceneMax, r.secondHalfSceneMax,
                held ? "every invariant held" : "INVARIANTS BROKEN");
    for (const std::string& v : ledger.violations) ADD_FAILURE() << mode.name << ": " << v;
    EXPECT_EQ(r.levels, levels);
    EXPECT_EQ(r.timeouts, 0);
    EXPECT_GE(ledger.lowestPurse, 0);
    EXPECT_LE(ledger.maxPayoutsPerShow, 1);
    EXPECT_EQ(r.lastLevel - r.firstLevel, r.wins) << "the level index grows by the wins only";
    EXPECT_LE(r.secondHalfLiveMax, r.firstHalfLiveMax) << "live objects grow across reloads";
    EXPECT_LE(r.secondHalfSceneMax, r.firstHalfSceneMax) << "scene objects grow across reloads";
    EXPECT_GT(ledger.showRequests, 0) << "the bot asked for rewarded ads";

    // What each fault must and must not allow.
    const AdNetworkFaults& f = mode.faults;
    if (f.noFill || f.failDisplay) {
        EXPECT_EQ(ledger.payouts, 0) << "no ad was ever on screen";
        EXPECT_EQ(r.adsWatched + r.adsSkipped, 0);
    }
    if (f.noNetworkAtStart) {
        EXPECT_FALSE(ledger.bannerEverShown) << "offline at start-up: the banner is never shown";
    }
    if (f.rewardTwice || f.hiddenTwice) {
        EXPECT_GT(ledger.payouts, 0);
    }

    Log::RemoveSink(&log);
    Log::AddSink(Log::StderrSink());
    Store::Use(nullptr);
    ResetAllStatics();
}

INSTANTIATE_TEST_SUITE_P(Modes, FaultSoak, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<FaultMode>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace swell::test
