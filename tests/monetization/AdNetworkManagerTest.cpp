// The ad manager and its placements over the scripted SDK: start-up once per run, the load
// retry delays, the interstitial's dismissal, the reward action, the banner, bad settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "monetization/AdTelemetryConnector.h"
#include "platform/device/Application.h"
#include "scene/LevelAssets.h"
#include "tests/monetization/AdTestWorld.h"

namespace swell::test {
namespace {

// Reduces the SDK's call record to operation names in call order, dropping the arguments.
// Comparing the whole list makes an extra or misplaced call fail a test as surely as a missing
// one.
std::vector<std::string> Ops(const ScriptedAdSdk& sdk) {
    std::vector<std::string> ops;
    for (const auto& c : sdk.calls) ops.push_back(c.op);
    return ops;
}

TEST(AdStartUp, TheSdkStartsOnceAndThePlacementsLoadWhenItHasStarted) {
    AdTestWorld w;
    const AdSettings settings = TestAdSettings();
    // The key has to be set before the SDK is initialized, and no placement may load until the SDK
    // reports that it has started. That report comes from FireInitialized below.
    EXPECT_EQ(Ops(w.sdk), (std::vector<std::string>{"SetSdkKey", "InitializeSdk"}));
    EXPECT_EQ(w.sdk.sdkKey, settings.sdkKey);
    EXPECT_EQ(w.log.Count("init ADS"), 1);

    w.sdk.FireInitialized(ConsentDialogState::DoesNotApply);
    EXPECT_EQ(Ops(w.sdk), (std::vector<std::string>{"SetSdkKey", "InitializeSdk", "LoadInterstitial", "LoadRewardedAd",
                                                    "CreateBanner", "SetBannerBackgroundColor", "ShowBanner"}));
    EXPECT_EQ(w.sdk.lastInterstitialId, settings.interstitialAdUnitId);
    EXPECT_EQ(w.sdk.lastRewardedId, settings.rewardedAdUnitId);
    EXPECT_EQ(w.sdk.lastBannerId, settings.bannerAdUnitId);
    EXPECT_EQ(w.sdk.bannerPosition, BannerPosition::BottomCenter);
    EXPECT_EQ(w.sdk.bannerColor, (AdColor{1, 1, 1, 1}));
    EXPECT_EQ(w.analytics.Count("banner_started"), 1);

    // Reloaded scenes bring copies of the persistent object: they never touch the SDK.
    const ObjectId live = AdNetworkManager::instance.get().id;
    // Each reload brings another manager that must give way to the first. A frame runs after the
    // last reload, before the surviving managers are counted.
    for (int i = 0; i < 3; ++i) w.Reload();
    w.Step();
    EXPECT_EQ(w.sdk.Count("InitializeSdk"), 1);
    EXPECT_EQ(w.sdk.Count("SetSdkKey"), 1);
    EXPECT_EQ(w.log.Count("init ADS"), 1);
    // The id is compared because a count of one manager would also hold if a copy had replaced the
    // original.
    EXPECT_EQ(AdNetworkManager::instance.get().id, live);
    std::vector<AdNetworkManager*> managers;
    w.scene().FindComponentsInScene(managers);
    EXPECT_EQ(managers.size(), 1u) << "the copies destroyed their objects";
    EXPECT_FALSE(w.log.Contains(settings.sdkKey)) << "the key never reaches the log";
}

// The scripted SDK's load-failure event for each full-screen placement.
struct RetryCase {
    // Names the case in a failure trace. The member pointers below let one loop body drive either
    // placement through its own SDK events.
    const char* placement;
    // Must match the operation name the scripted SDK records, since the loads are counted by it.
    const char* loadOp;
    void (ScriptedAdSdk::*fail)(int);
    void (ScriptedAdSdk::*loaded)();
    // Takes the world as an argument because each case builds a fresh one; the lambdas capture
    // nothing, so they convert to this plain function pointer.
    int (*retryAttempt)(AdTestWorld&);
};

TEST(AdLoadRetry, FailedLoadsWaitTwoFourEightUpToSixtyFourSecondsAndALoadResetsTheWait) {
    const RetryCase cases[] = {
        {"interstitial", "LoadInterstitial", &ScriptedAdSdk::FireInterstitialLoadFailed,
         &ScriptedAdSdk::FireInterstitialLoaded, [](AdTestWorld& w) { return w.Inter().retryAttempt; }},
        {"rewarded", "LoadRewardedAd", &ScriptedAdSdk::FireRewardedLoadFailed, &ScriptedAdSdk::FireRewardedLoaded,
         [](AdTestWorld& w) { return w.Reward().retryAttempt; }},
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.placement);
        AdTestWorld w;
        w.sdk.FireInitialized(ConsentDialogState::DoesNotApply);
        // The wait doubles per failure, 2 to the power of the attempt, up to the sixth. The
        // seventh would give 128 but stays at 64, which is why 64 stands here twice.
        ASSERT_EQ(w.sdk.Count(c.loadOp), 1);
        // Each failure schedules one load; it comes after the delay, not before.
        const float delays[] = {2, 4, 8, 16, 32, 64, 64};
        // Starts at 1 for the load made at start-up, so after the seven failures it stands at 8.
        int loads = 1;
        for (float delay : delays) {
            (w.sdk.*c.fail)(kAdErrorNoFill);
            // Each delay is checked from both sides: for 8 s, no load may have come at 7.9 s and
            // exactly one must have come by 8.1 s.
            w.RunFor(delay - 0.1f);
            EXPECT_EQ(w.sdk.Count(c.loadOp), loads) << "too early, delay " << delay;
            w.RunFor(0.2f);
            EXPECT_EQ(w.sdk.Count(c.loadOp), ++loads) << "delay " << delay;
        }
        // The attempt counter goes on past the cap on the wait: seven failures give 7, although
        // the delay stopped growing at the sixth.
        EXPECT_EQ(c.retryAttempt(w), 7);
        (w.sdk.*c.loaded)();
        EXPECT_EQ(c.retryAttempt(w), 0);
        (w.sdk.*c.fail)(kAdErrorNoNetwork);
        // With the counter back at 0, the next failure counts as the first again, so its load
        // falls between 1.9 s and 2.1 s and not after another 64 s.
        w.RunFor(1.9f);
        EXPECT_EQ(w.sdk.Count(c.loadOp), loads);
        w.RunFor(0.2f);
        EXPECT_EQ(w.sdk.Count(c.loadOp), loads + 1) << "2 s again after a successful load";
    }
}

TEST(AdInterstitial, ShowReportsTheStartAndShowsOnlyALoadedAd) {
    AdTestWorld w;
    w.sdk.FireInitialized(ConsentDialogState::DoesNotApply);
    std::vector<std::string> seen;
    w.Inter().OnShowNotReady.Add([&] { seen.push_back("not ready"); });
    // The handlers note how many SDK shows had been made when they ran. That fixes the order:
    // "ready:0" is raised before the SDK call and "shown:1" after it.
    w.Inter().OnShowReady.Add([&] { seen.push_back("ready:" + std::to_string(w.sdk.Count("ShowInterstitial"))); });
    w.Inter().OnShow.Add([&] { seen.push_back("shown:" + std::to_string(w.sdk.Count("ShowInterstitial"))); });

    // Nothing has loaded yet, so this show ends at the not-ready event. The start is still
    // reported, which means inter_started counts requests to show and not ads seen.
    w.Inter().Show();
    EXPECT_EQ(w.analytics.Count("inter_started"), 1);
    EXPECT_EQ(w.sdk.Count("ShowInterstitial"), 0);
    EXPECT_EQ(w.sdk.Count("LoadInterstitial"), 1) << "Show loads nothing; the retry loop does";

    w.sdk.FireInterstitialLoaded();
    w.Inter().Show();
    EXPECT_EQ(w.analytics.Count("inter_started"), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"not ready", "ready:0", "shown:1"}));

    // No time is run between this event and the check, so the reload cannot have come from the
    // delayed retry.
    w.sdk.FireInterstitialFailedToDisplay();
    EXPECT_EQ(w.sdk.Count("LoadInterstitial"), 2) << "a failed display reloads at once";
}

TEST(AdInterstitial, ADismissalIsAnnouncedOncePerShowAndEveryHiddenEventReloads) {
    AdTestWorld w;
    w.sdk.FireInitialized(ConsentDialogState::DoesNotApply);
    int dismissed = 0;
    w.Inter().OnInterstitialDismissed.Add([&] { ++dismissed; });

    // Leaves the dismissal count at 1 before the loop, which is why the loop expects 1 + show.
    w.sdk.FireInterstitialHidden();   // a hidden event before any show counts as a close too
    EXPECT_EQ(dismissed, 1);
    for (int show = 1; show <= 2; ++show) {
        w.sdk.FireInterstitialLoaded();
        w.Inter().Show();
        // Read after Show, so the difference below comes from the two hidden events alone. Each of
        // them loads again, but just the first announces a dismissal.
        const int loads = w.sdk.Count("LoadInterstitial");
        w.sdk.FireInterstitialHidden();
        w.sdk.FireInterstitialHidden();
        EXPECT_EQ(dismissed, 1 + show);
        EXPECT_EQ(w.sdk.Count("LoadInterstitial"), loads + 2);
    }
    // Five hidden events were fired but three dismissals announced: one before any show and one
    // for each of the two shows. The analytics event follows the announcements.
    EXPECT_EQ(w.analytics.Count(AdTelemetryConnector::kInterstitialClosedEvent), 3);
    EXPECT_FALSE(w.log.Contains("dont exists")) << "the registry declares the event";
}

TEST(AdRewarded, TheRewardActionRunsOncePerShowAndNeverBeforeAnyShow) {
    AdTestWorld w;
    w.sdk.FireInitialized(ConsentDialogState::DoesNotApply);
    std::vector<std::string> rewards;
    w.Reward().OnRewardedAdReceivedReward.Add([&](const std::string& p) { rewards.push_back(p); });

    w.sdk.FireRewardedReward();   // before any Show
    // The event is raised even without a show, and its placement is the empty string because no
    // Show has named one yet.
    EXPECT_EQ(rewards, (std::vector<std::string>{""}));

    int a = 0, b = 0;
    w.sdk.FireRewardedLoaded();
    w.Reward().Show("get_x5", [&] { ++a; });
    EXPECT_EQ(w.sdk.Count("ShowRewardedAd"), 1);
    EXPECT_EQ(a, 0) << "nothing before the reward";
    w.sdk.FireRewardedReward();
    // A repeated reward event still reaches the listeners with the same placement, but the action
    // was used up by the first. So a stays at 1 while the list of rewards grows.
    w.sdk.FireRewardedReward();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(rewards, (std::vector<std::string>{"", "get_x5", "get_x5"}));

    w.sdk.FireRewardedLoaded();
    w.Reward().Show("upgrade_Jump", [&] { ++b; });
    w.sdk.FireRewardedReward();
    w.sdk.FireRewardedReward();
    // The second show brought its own action, and the first show's action must not run again for
    // it.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Analytics follows the reward event and not the action, so it holds all five events, the one
    // before any show and the repeats included. Starts are reported per Show, hence two.
    EXPECT_EQ(w.FirstValues("rewarded_completed"),
              (std::vector<EventValue>{"", "get_x5", "get_x5", "upgrade_Jump", "upgrade_Jump"}));
    EXPECT_EQ(w.FirstValues("rewarded_started"), (std::vector<EventValue>{"get_x5", "upgrade_Jump"}));
}

TEST(AdRewarded, NoRewardWithoutAReadyAdAClosedAdOrAFailedDisplay) {
    AdTestWorld w;
    w.sdk.FireInitialized(ConsentDialogState::DoesNotApply);
    int paid = 0;
    std::vector<std::string> notReady, failed;
    w.Reward().OnShowNotReady.Add([&](const std::string& p) { notReady.push_back(p); });
    w.Reward().OnRewardedAdFailedToDisplay.Add([&](const std::string& p) { failed.push_back(p); });

    // This action must not be kept for later: paid is still expected to be 0 at the end, after a
    // second Show with a loaded ad.
    w.Reward().Show("upgrade_Speed", [&] { ++paid; });
    EXPECT_EQ(notReady, (std::vector<std::string>{"upgrade_Speed"}));
    EXPECT_EQ(w.sdk.Count("ShowRewardedAd"), 0);
    EXPECT_EQ(w.analytics.Count("rewarded_started"), 1) << "reported whether or not an ad is ready";

    w.sdk.FireRewardedLoaded();
    w.Reward().Show("upgrade_Speed", [&] { ++paid; });
    // Read after Show, so the failed display and the hidden event each account for one of the two
    // further loads.
    const int loads = w.sdk.Count("LoadRewardedAd");
    w.sdk.FireRewardedFailedToDisplay();
    EXPECT_EQ(failed, (std::vector<std::string>{"upgrade_Speed"}));
    EXPECT_EQ(w.sdk.Count("LoadRewardedAd"), loads + 1);
    w.sdk.FireRewardedHidden();   // closed before the end
    EXPECT_EQ(w.sdk.Count("LoadRewardedAd"), loads + 2);
    EXPECT_EQ(paid, 0);
}

TEST(AdRewarded, AnActionThatShowsAnotherAdLeavesTheNewShowUnwatched) {
    AdTestWorld w;
    w.sdk.FireInitialized(ConsentDialogState::DoesNotApply);
    int first = 0, second = 0;
    w.sdk.FireRewardedLoaded();
    w.Reward().Show("get_x5", [&] {
        ++first;
        // This Show runs inside the reward event of the first one. The stored action has to be
        // taken out before it is run: clearing it afterwards would wipe the one stored here, and
        // second would stay 0 after the next reward.
        w.Reward().Show("upgrade_Speed", [&] { ++second; });
    });
    w.sdk.FireRewardedReward();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    w.sdk.FireRewardedReward();
    EXPECT_EQ(second, 1) << "the new show still pays its own reward";
}

TEST(AdBanner, WithoutANetworkAtStartUpTheBannerIsCreatedButNeverShown) {
    AdTestWorld w;
    int shows = 0;
    w.Ban().OnShow.Add([&] { ++shows; });
    // Has to be set before the SDK reports its start, because that is when the manager decides
    // whether to show the banner.
    Application::OverrideReachability(NetworkReachability::NotReachable);
    w.sdk.FireInitialized(ConsentDialogState::DoesNotApply);
    EXPECT_TRUE(w.sdk.bannerCreated);
    EXPECT_EQ(w.sdk.bannerColor, (AdColor{1, 1, 1, 1}));
    Application::OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // Time passing and a scene reload are the two occasions tried here on which a late show could
    // slip in.
    w.RunFor(5);
    w.Reload();
    EXPECT_EQ(w.sdk.Count("ShowBanner"), 0) << "not shown later when the connection comes back";
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(w.analytics.Count("banner_started"), 0);
}

TEST(AdConnector, EachAdEventIsReportedOnceHoweverOftenTheSceneWasLoaded) {
    AdTestWorld w;
    const ObjectId connector = AdTelemetryConnector::instance.get().id;
    // The reloads come before any ad event. If every loaded copy of the connector had subscribed,
    // each event below would be counted five times, once for the first load and once for each of
    // four reloads.
    for (int i = 0; i < 4; ++i) w.Reload();
    EXPECT_EQ(AdTelemetryConnector::instance.get().id, connector);
    w.sdk.FireInitialized(ConsentDialogState::DoesNotApply);   // shows the banner
    w.sdk.FireInterstitialLoaded();
    w.Inter().Show();
    w.sdk.FireInterstitialHidden();
    w.sdk.FireRewardedLoaded();
    w.Reward().Show("upgrade_Jump", [] {});
    w.sdk.FireRewardedReward();
    EXPECT_EQ(w.analytics.Count("banner_started"), 1);
    EXPECT_EQ(w.analytics.Count(AdTelemetryConnector::kInterstitialClosedEvent), 1);
    EXPECT_EQ(w.FirstValues("rewarded_completed"), (std::vector<EventValue>{"upgrade_Jump"}));
}

TEST(AdStartUp, ReplacingTheSdkLeavesTheOldOneAloneSoItMayGo) {
    // The app closes its services (null SDK) and destroys the network while the scene lives on.
    auto old = std::make_unique<ScriptedAdSdk>();
    // The world gets a plain pointer while the test keeps ownership, so the test can destroy the
    // SDK while the world is still running.
    AdTestWorld w({}, TestAdSettings(), old.get());
    old->FireInitialized(ConsentDialogState::Applies);
    w.Step();
    const float pumped = old->updatedSeconds;
    EXPECT_GT(pumped, 0) << "the live manager pumps the SDK each frame";

    AdNetworkManager::UseSdk(nullptr, AdSettings{});
    // Taken after the switch, so calls made up to and during the replacement are not held against
    // the manager. From here on the count must stand still.
    const size_t calls = old->calls.size();
    EXPECT_GT(calls, 2u);
    w.RunFor(1);
    w.Reload();
    w.Inter().Show();
    w.Reward().Show("get_x5", [] {});
    EXPECT_EQ(old->updatedSeconds, pumped) << "a replaced SDK is not pumped any more";
    EXPECT_EQ(old->calls.size(), calls) << "nor called in any other way";
    EXPECT_EQ(w.analytics.Count("inter_started"), 1) << "the game plays on without ads";
    // The reload and both shows are repeated after the SDK is gone, since a pointer kept by the
    // manager or a placement would now dangle.
    old.reset();   // and it may go: under the sanitizers any later touch of it fails the test
    w.Reload();
    w.Inter().Show();
    w.Reward().Show("get_x5", [] {});
    EXPECT_EQ(w.analytics.Count("inter_started"), 2);
}

TEST(AdSettingsInPlay, SettingsOfTheWrongFormTurnAdsOffAndTheGamePlaysOn) {
    // Almost a key: 85 characters. The error names the setting, never the value.
    const std::string key(85, 'Q');
    MemoryLogSink parseLog;
    // The errors are expected, so they go to this sink for checking and are kept out of the test
    // output until parsing is done.
    Log::AddSink(&parseLog);
    Log::RemoveSink(Log::StderrSink());
    AdSettings bad = AdSettings::Parse(
        R"({"sdkKey":")" + key + R"(","interstitialAdUnitId":"00000000000000a1","rewardedAdUnitId":"00000000000000b2",)"
        R"("bannerAdUnitId":"00000000000000C3","privacyPolicyUrl":"https://example.com/p"})",
        "settings.json");
    Log::RemoveSink(&parseLog);
    Log::AddSink(Log::StderrSink());
    ASSERT_FALSE(bad.adsEnabled);
    // Two settings have the wrong form: the short key, and the banner id, whose capital C sets it
    // apart from the two lowercase ids. Each gives one line, in this order, and the other settings
    // give none.
    ASSERT_EQ(parseLog.lines.size(), 2u);
    EXPECT_NE(parseLog.lines[0].text.find("sdkKey"), std::string::npos);
    EXPECT_NE(parseLog.lines[1].text.find("bannerAdUnitId"), std::string::npos);
    EXPECT_FALSE(parseLog.Contains(key));
    EXPECT_FALSE(parseLog.Contains("00000000000000C3"));

    AdTestWorld w({}, bad);
    w.RunFor(1);
    // Stricter than finding no loads: even setting the key or initializing would leave a call in
    // the list.
    EXPECT_TRUE(w.sdk.calls.empty()) << "the ad SDK is never touched";
    int notReady = 0;
    w.Reward().OnShowNotReady.Add([&](const std::string&) { ++notReady; });
    // The placement still answers with its not-ready event, so callers need no special case for
    // ads being off. The action fails the test if it is ever run.
    w.Reward().Show("get_x5", [] { FAIL() << "no reward without ads"; });
    w.Inter().Show();
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(w.analytics.Count("rewarded_started"), 1);
    EXPECT_EQ(w.analytics.Count("inter_started"), 1);
}

TEST(AdSettingsInPlay, TheShippedSettingsFileHasEverySettingOfTheRightForm) {
    MemoryLogSink parseLog;
    Log::AddSink(&parseLog);
    Log::RemoveSink(Log::StderrSink());
    AdSettings shipped = AdSettings::Load(AssetDirectory() + "/settings.json");
    Log::RemoveSink(&parseLog);
    Log::AddSink(Log::StderrSink());
    EXPECT_TRUE(shipped.adsEnabled);
    // An empty log shows that no setting was complained about, which the enabled flag alone would
    // not tell.
    EXPECT_TRUE(parseLog.lines.empty());
    EXPECT_FALSE(shipped.privacyPolicyUrl.empty());
    EXPECT_GT(shipped.adNetwork.fillRate01, 0);
}

}  // namespace
}  // namespace swell::test
