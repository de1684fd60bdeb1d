// Fifty levels of the level scene, headless, with the shipped local ad network at a 50% fill
// rate, played by the seeded bot, which also taps the upgrade buttons and the five-times
// button, watches most rewarded ads to the end and closes every ad it is shown. The network
// misbehaves on purpose: every earned reward is sent twice and every closed ad is reported
// hidden twice. The run keeps its own ledger of what a player did and saw, and checks:
// - the purse never goes negative, on any frame, and always equals the ledger;
// - no reward is paid twice (each watched ad raises one level or adds four times the coins);
// - analytics.jsonl holds every event of the run, in order, with the values the ledger expects.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <unistd.h>

#include "app/HeadlessRunner.h"
#include "menus/MainMenuController.h"
#include "monetization/AdTelemetryConnector.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "race/CoinController.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "scene/LevelAssets.h"
#include "tests/monetization/AdTestWorld.h"

namespace swell::test {
namespace {

// Hands every event to the file sink and to a recorder.
struct TeeAnalytics final : AnalyticsSdk {
    AnalyticsSdk& file;
    RecordingAnalytics& recorder;
    TeeAnalytics(AnalyticsSdk& f, RecordingAnalytics& r) : file(f), recorder(r) {}
    void ReportEvent(std::string_view name, const EventFields& fields) override {
        file.ReportEvent(name, fields);
        recorder.ReportEvent(name, fields);
    }
    void SendEventsBuffer() override { file.SendEventsBuffer(); }
};

// Watches the purse at the end of every frame.
struct PurseWatch final : FrameSystem {
    int lowest = INT_MAX;
    int lowestStored = INT_MAX;
    void Render() override {
        lowest = std::min(lowest, GameStats::Coins());
        lowestStored = std::min(lowestStored, Store::GetInt("Coins", 0));
    }
};

nlohmann::json ToJson(const EventFields& fields) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : fields) std::visit([&, k = key](const auto& v) { params[k] = v; }, value);
    return params;
}

class Soak {
public:
    Soak(GameSession& s, LocalAdNetwork& n, uint64_t seed) : session(s), network(n), choice(uint32_t(seed)) {}

    GameSession& session;
    LocalAdNetwork& network;
    std::mt19937 choice;

    // The ledger.
    int purse = 0;
    int speedLevel = 0, jumpLevel = 0;
    int interstitialsClosed = 0, interstitialRequests = 0;
    int buySpeed = 0, buyJump = 0;
    std::vector<EventValue> rewardedStarted, rewardedCompleted;
    std::vector<EventValue> levelStarted, levelCompleted, levelFailed;
    int adsWatched = 0, adsSkipped = 0, adsNotReady = 0;
    bool rewardAskedThisScene = false;   // the next load shows no interstitial

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(choice) < p; }

    void Check(const char* where) {
        ASSERT_EQ(GameStats::Coins(), purse) << where;
        ASSERT_EQ(GameStats::SpeedLevel(), speedLevel) << where;
        ASSERT_EQ(GameStats::JumpLevel(), jumpLevel) << where;
    }

    // A new level scene came up: the interstitial rule, and closing the ad if one shows.
    void OnSceneUp(bool firstOfRun) {
        if (!firstOfRun && !rewardAskedThisScene) ++interstitialRequests;
        rewardAskedThisScene = false;
        if (network.Overlay().kind == AdOverlayKind::Interstitial) {
            ASSERT_TRUE(session.loop.RunUntil([&] { return network.Overlay().closeAvailable; }, 10));
            ASSERT_TRUE(network.Close());
            ++interstitialsClosed;
            session.loop.Step();
        }
    }

    // The player is offered a rewarded ad that may or may not show. Returns whether it paid.
    bool WatchOrSkip(const char* placement) {
        rewardedStarted.emplace_back(std::string(placement));
        session.loop.Step();
        if (network.Overlay().kind != AdOverlayKind::Rewarded) {
            ++adsNotReady;
            return false;
        }
        if (Chance(0.2)) {   // bored: closes it before the end
            session.loop.RunFor(3);
            EXPECT_TRUE(network.Close());
            ++adsSkipped;
            session.loop.Run(3);
            return false;
        }
        EXPECT_TRUE(session.loop.RunUntil([&] { return network.Overlay().rewardEarned; }, 20));
        EXPECT_TRUE(network.Close());
        session.loop.Run(3);   // the reward events arrive with the next frame
        rewardedCompleted.emplace_back(std::string(placement));
        rewardedCompleted.emplace_back(std::string(placement));   // the network sends each reward twice
        ++adsWatched;
        return true;
    }

    void Shop() {
        const int taps = Chance(0.6) ? 1 + int(choice() % 2) : 0;
        for (int i = 0; i < taps; ++i) {
            const bool speed = Chance(0.5);
            const bool adMode = speed ? MainMenuController::upgradeSpeedAds : MainMenuController::upgradeJumpAds;
            const int price = speed ? 20 * speedLevel + 35 : 20 * jumpLevel + 40;
            ASSERT_TRUE(session.TapObject(speed ? "SpeedButton" : "JumpButton"));
            if (adMode) {
                if (WatchOrSkip(speed ? "upgrade_Speed" : "upgrade_Jump")) {
                    (speed ? speedLevel : jumpLevel) += 1;
                    rewardAskedThisScene = true;
                }
            } else if (purse >= price) {
                purse -= price;
                (speed ? speedLevel : jumpLevel) += 1;
                (speed ? buySpeed : buyJump) += 1;
            }
            Check("after an upgrade tap");
        }
    }

    // Returns false when the next level did not come up.
    bool PlayOne(SurferBot& bot) {
        Shop();
        LevelResult r = session.PlayLevel(bot);
        levelStarted.emplace_back(r.level);
        if (!r.finished) {
            session.Continue();
            return true;
        }
        purse += r.coins;
        if (r.won) levelCompleted.emplace_back(r.level);
        else levelFailed.emplace_back(r.level - 1);
        Check("after the level");
        if (r.won && Chance(0.5)) {
            session.loop.RunFor(0.5f);
            EXPECT_TRUE(session.TapObject("X5Button"));
            rewardAskedThisScene = true;   // asked for: the next load shows no interstitial
            if (WatchOrSkip("get_x5")) {
                purse += 4 * r.coins;
                Check("after the five-times reward");
                return session.WaitForLevel();   // the reward reloads the level itself
            }
        }
        return session.Continue();
    }
};

TEST(AdSoak, FiftyLevelsWithHalfTheAdsFilledKeepThePurseTheRewardsAndTheAnalyticsRight) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("swell-ad-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ResetAllStatics(11);
    MemoryLogSink log;
    Log::AddSink(&log);
    Log::RemoveSink(Log::StderrSink());

    AdSettings settings = AdSettings::Load(AssetDirectory() + "/settings.json");
    ASSERT_TRUE(settings.adsEnabled);
    LocalAdNetworkDef def;
    def.dataDir = dir;
    def.fillRate01 = 0.5f;
    def.loadLatencySeconds = settings.adNetwork.loadLatencySeconds;
    def.seed = 6;   // a run whose taps meet both filled and empty placements (checked below)
    def.consentDialogState = ConsentDialogState::DoesNotApply;
    def.faults.rewardTwice = true;
    def.faults.hiddenTwice = true;

    // Declared before the session: the scene's components hold them until it ends.
    KeyValueStore store;
    LocalAdNetwork network(def);
    RecordingAnalytics recorded;
    JsonLinesAnalytics file(dir, [] { return Time::UnscaledNow(); });
    TeeAnalytics tee(file, recorded);
    PurseWatch watch;
    Store::Use(&store);
    TelemetryManager::UseSdk(&tee);
    AdNetworkManager::UseSdk(&network, settings);
    Application::OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    {
        GameSession session;
        session.runtime.scene.RegisterScene(0, BuildLevelSceneWithMenus);
        session.runtime.scene.AddSystem(&watch);
        SurferBot bot(11);
        Soak soak(session, network, 11);
        ASSERT_TRUE(session.WaitForLevel());
        soak.OnSceneUp(true);
        constexpr int kLevels = 50;
        for (int i = 0; i < kLevels; ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            ASSERT_TRUE(soak.PlayOne(bot));
            soak.OnSceneUp(false);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
        }
        session.runtime.scene.RemoveSystem(&watch);
        std::printf("ad soak: %zu events; rewarded ads watched %d, skipped %d, not ready %d; interstitials %d of %d "
                    "requests; coin upgrades %d; purse %d\n",
                    recorded.events.size(), soak.adsWatched, soak.adsSkipped, soak.adsNotReady,
                    soak.interstitialsClosed, soak.interstitialRequests, soak.buySpeed + soak.buyJump, soak.purse);

        // The run exercised what it is meant to.
        EXPECT_GE(soak.adsWatched, 5);
        EXPECT_GE(soak.adsNotReady, 1) << "with half the loads failing some taps find no ad";
        EXPECT_GE(soak.interstitialsClosed, 5);
        EXPECT_GE(soak.buySpeed + soak.buyJump, 3);
        EXPECT_EQ(watch.lowest, 0) << "the purse starts empty and never goes below 0";
        EXPECT_GE(watch.lowestStored, 0);

        // Every event, with the values the ledger expects.
        EXPECT_EQ(FirstValues(recorded, "level_started"), soak.levelStarted);
        EXPECT_EQ(FirstValues(recorded, "level_completed"), soak.levelCompleted);
        EXPECT_EQ(FirstValues(recorded, "level_failed"), soak.levelFailed);
        EXPECT_EQ(FirstValues(recorded, "rewarded_started"), soak.rewardedStarted);
        EXPECT_EQ(FirstValues(recorded, "rewarded_completed"), soak.rewardedCompleted);
        EXPECT_EQ(recorded.Count("buy_upgrade_speed"), soak.buySpeed);
        EXPECT_EQ(recorded.Count("buy_upgrade_jump"), soak.buyJump);
        EXPECT_EQ(recorded.Count("inter_started"), soak.interstitialRequests);
        EXPECT_EQ(recorded.Count(AdTelemetryConnector::kInterstitialClosedEvent), soak.interstitialsClosed)
            << "announced once per closed ad although the network reports it hidden twice";
        EXPECT_EQ(recorded.Count("banner_started"), 1);
        EXPECT_EQ(recorded.Count("session_first"), 1);
        EXPECT_EQ(recorded.Count("session_start"), 1);
        EXPECT_FALSE(log.Contains("TelemetryManager:")) << "every event is declared with its values";
    }
    ASSERT_TRUE(file.Flush());

    std::ifstream in(dir / JsonLinesAnalytics::kFileName);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), recorded.events.size());
    double lastTime = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i]["name"], recorded.events[i].name);
        EXPECT_EQ(lines[i]["params"], ToJson(recorded.events[i].fields));
        EXPECT_GE(lines[i]["time"].get<double>(), lastTime);
        lastTime = lines[i]["time"].get<double>();
    }

    Log::RemoveSink(&log);
    Log::AddSink(Log::StderrSink());
    Store::Use(nullptr);
    ResetAllStatics();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace swell::test
