/*
 * Drives the local ad network through simulated time and checks the events it raises, the overlay
 * and banner models it exposes, and the consent file it keeps. A test builds a network from a
 * definition with short timings, usually attaches an EventLog before start-up, then steps the
 * clock with RunFor and compares event texts, error codes and ready flags. Calls such as load,
 * show and close only queue their events, and a later Update delivers them, so most checks on
 * events need at least one Update first. Loading needs a started network, which Start and
 * StartLoaded provide. The last group switches on one or more faults and checks the changed
 * behaviour.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include "tests/sdk/SdkTestSupport.h"

namespace swell {
namespace {

using test::LogCapture;
using test::TempDir;

// One frame at 60 updates per second. Every simulated wait in these tests is made of steps of this
// size.
constexpr float kDt = 1.0f / 60;
const std::string kInter = "0123456789abcdef";
const std::string kReward = "fedcba9876543210";
const std::string kBanner = "00aa11bb22cc33dd";

// Calls Update once per frame until the time is used up. The small margin absorbs float rounding
// in t: 0.2 seconds gives 12 updates, where a sum landing just under 0.2 would otherwise add a
// thirteenth.
void RunFor(AdSdk& sdk, float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) sdk.Update(kDt);
}

// Listens to every event of a network and writes them down as short texts. It also
// checks that no event is raised while a call into the SDK is still running.
struct EventLog {
    std::vector<std::string> events;
    // Codes of both ad formats go into the same list in order of arrival, so a test that loads or
    // shows both kinds sees them mixed.
    std::vector<int> loadFailCodes, displayFailCodes;
    SdkConfiguration lastConfig;
    int insideCall = 0;   // > 0 while the test is inside an SDK call

    // The handlers keep a pointer to this log, so it must stay at the same address for as long as
    // the network can raise events. Attach it before InitializeSdk, or the initialised event and
    // its configuration may be missed.
    explicit EventLog(AdSdk& sdk) {
        // Every handler holds its own copy of this lambda, but all copies write to the one events
        // list, which therefore keeps the order across ad formats.
        auto note = [this](std::string what) {
            EXPECT_EQ(insideCall, 0) << what << " raised from inside a call";
            events.push_back(std::move(what));
        };
        sdk.OnSdkInitializedEvent.Add([this, note](const SdkConfiguration& c) { lastConfig = c; note("initialised"); });
        sdk.OnInterstitialLoadedEvent.Add([note](const AdInfo& i) { note("inter loaded " + i.adUnitId); });
        sdk.OnInterstitialLoadFailedEvent.Add([this, note](const std::string& id, const AdError& e) {
            loadFailCodes.push_back(e.code);
            note("inter load failed " + id);
        });
        sdk.OnInterstitialDisplayedEvent.Add([note](const AdInfo&) { note("inter displayed"); });
        sdk.OnInterstitialAdFailedToDisplayEvent.Add([this, note](const AdInfo&, const AdError& e) {
            displayFailCodes.push_back(e.code);
            note("inter display failed");
        });
        sdk.OnInterstitialClickedEvent.Add([note](const AdInfo&) { note("inter clicked"); });
        sdk.OnInterstitialHiddenEvent.Add([note](const AdInfo&) { note("inter hidden"); });
        sdk.OnInterstitialRevenuePaidEvent.Add([note](const AdInfo&) { note("inter revenue"); });
        sdk.OnRewardedAdLoadedEvent.Add([note](const AdInfo& i) { note("rewarded loaded " + i.adUnitId); });
        sdk.OnRewardedAdLoadFailedEvent.Add([this, note](const std::string& id, const AdError& e) {
            loadFailCodes.push_back(e.code);
            note("rewarded load failed " + id);
        });
        sdk.OnRewardedAdDisplayedEvent.Add([note](const AdInfo&) { note("rewarded displayed"); });
        sdk.OnRewardedAdFailedToDisplayEvent.Add([this, note](const AdInfo&, const AdError& e) {
            displayFailCodes.push_back(e.code);
            note("rewarded display failed");
        });
        sdk.OnRewardedAdClickedEvent.Add([note](const AdInfo&) { note("rewarded clicked"); });
        sdk.OnRewardedAdHiddenEvent.Add([note](const AdInfo&) { note("rewarded hidden"); });
        sdk.OnRewardedAdRevenuePaidEvent.Add([note](const AdInfo&) { note("rewarded revenue"); });
        // The text carries label and amount, so a reward labelled "reward" with amount 1 is logged
        // as "reward reward 1", the text the tests count.
        sdk.OnRewardedAdReceivedRewardEvent.Add([note](const AdInfo&, const AdReward& r) {
            note("reward " + r.label + " " + std::to_string(r.amount));
        });
    }
    // Matches the whole text, not a prefix. Load events end in the ad unit id, so the id has to be
    // part of what is passed in.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events) n += e == what;
        return n;
    }
    template <class F>
    void Call(F&& f) {   // runs an SDK call and checks no event came out of it
        const size_t before = events.size();
        // Counting up and down lets calls nest: the value is back at 0 only when the outermost
        // call has ended.
        ++insideCall;
        f();
        --insideCall;
        EXPECT_EQ(events.size(), before);
    }
};

// The waits in the tests are tuned to these values: 0.2 seconds covers the 0.1 second start-up and
// 0.6 covers the 0.5 second load. Changing a value here means checking every RunFor that depends
// on it.
LocalAdNetworkDef FastDef() {
    LocalAdNetworkDef def;
    def.loadLatencySeconds = 0.5f;
    def.initLatencySeconds = 0.1f;
    def.interstitialSeconds = 2.0f;
    def.rewardedSeconds = 3.0f;
    return def;
}

// A failed ASSERT returns from this helper only, and the calling test carries on. ASSERT macros
// also require the function to return void.
void Start(LocalAdNetwork& network) {
    network.InitializeSdk();
    RunFor(network, 0.2f);
    ASSERT_TRUE(network.IsInitialized());
}

// A started network with both ads loaded.
void StartLoaded(LocalAdNetwork& network) {
    Start(network);
    network.LoadInterstitial(kInter);
    network.LoadRewardedAd(kReward);
    RunFor(network, 0.6f);
    ASSERT_TRUE(network.IsInterstitialReady(kInter));
    ASSERT_TRUE(network.IsRewardedAdReady(kReward));
}

TEST(LocalAdNetwork, LoadFinishesAfterItsLatency) {
    LocalAdNetwork network(FastDef());
    EventLog log(network);
    Start(network);
    log.Call([&] { network.LoadInterstitial(kInter); });
    // 27 updates make 0.45 seconds, just short of the 0.5 second latency. The 6 updates further
    // down bring the total to 0.55, so the load has to finish between the two checks.
    RunFor(network, 0.45f);
    EXPECT_FALSE(network.IsInterstitialReady(kInter));
    EXPECT_EQ(log.Count("inter loaded " + kInter), 0);
    RunFor(network, 0.1f);
    EXPECT_TRUE(network.IsInterstitialReady(kInter));
    EXPECT_EQ(log.Count("inter loaded " + kInter), 1);
    EXPECT_FALSE(network.IsRewardedAdReady(kInter)) << "the formats do not share loaded ads";
}

// Turns 40 loads into a text of L (loaded) and F (failed), so that whole runs can be compared.
// Rates 0 and 1 must give pure patterns whatever is drawn, while 0.5 must depend on the seed
// alone.
TEST(LocalAdNetwork, FillRateDecidesLoadsRepeatablyBySeed) {
    auto outcomes = [](float fillRate, uint32_t seed) {
        LocalAdNetworkDef def = FastDef();
        def.fillRate01 = fillRate;
        def.seed = seed;
        LocalAdNetwork network(def);
        EventLog log(network);
        Start(network);
        std::string pattern;
        for (int i = 0; i < 40; ++i) {
            network.LoadRewardedAd(kReward);
            // One frame more than the latency, so the load has finished by the time readiness is
            // read.
            RunFor(network, 0.5f + kDt);
            const bool ready = network.IsRewardedAdReady(kReward);
            pattern += ready ? 'L' : 'F';
            if (ready) {   // use it up so the next load is a real one
                network.ShowRewardedAd(kReward);
                network.Update(kDt);
                // An open ad blocks the next show, so it has to be closed before the loop goes
                // round. A rewarded ad can be closed straight away, without waiting for its end.
                network.Close();
            }
        }
        for (int code : log.loadFailCodes) EXPECT_EQ(code, kAdErrorNoFill);
        return pattern;
    };
    EXPECT_EQ(outcomes(0.0f, 1), std::string(40, 'F'));
    EXPECT_EQ(outcomes(1.0f, 1), std::string(40, 'L'));
    const std::string half = outcomes(0.5f, 7);
    EXPECT_EQ(half, outcomes(0.5f, 7)) << "same seed, same fills";
    EXPECT_NE(half, outcomes(0.5f, 8));
    const auto fills = std::count(half.begin(), half.end(), 'L');
    // A loose band of 9 to 31 fills out of 40. It catches a rate that is ignored or badly skewed
    // without pinning the exact sequence of a seed.
    EXPECT_GT(fills, 8);
    EXPECT_LT(fills, 32);
}

TEST(LocalAdNetwork, FailedLoadsCountAsRetriesUntilOneSucceeds) {
    LocalAdNetworkDef def = FastDef();
    def.faults.noFill = true;
    LocalAdNetwork network(def);
    Start(network);
    // Each load is given time to fail before the next is requested, so three separate failures are
    // counted. The later success sets the count back to 0.
    for (int i = 0; i < 3; ++i) {
        network.LoadInterstitial(kInter);
        RunFor(network, 0.6f);
    }
    EXPECT_EQ(network.RetryCount(kInter), 3);
    network.Faults().noFill = false;   // faults switch at run time
    network.LoadInterstitial(kInter);
    RunFor(network, 0.6f);
    EXPECT_TRUE(network.IsInterstitialReady(kInter));
    EXPECT_EQ(network.RetryCount(kInter), 0);
}

TEST(LocalAdNetwork, OfflineLoadsFailWithNoNetwork) {
    LocalAdNetwork network(FastDef());
    EventLog log(network);
    Start(network);
    // The network goes down after start-up, so only the load is affected. The same instance must
    // load normally once it is reachable again, with no new start.
    network.SetNetworkReachable(false);
    network.LoadInterstitial(kInter);
    RunFor(network, 0.6f);
    EXPECT_FALSE(network.IsInterstitialReady(kInter));
    ASSERT_EQ(log.loadFailCodes.size(), 1u);
    EXPECT_EQ(log.loadFailCodes[0], kAdErrorNoNetwork);

    network.SetNetworkReachable(true);
    network.LoadInterstitial(kInter);
    RunFor(network, 0.6f);
    EXPECT_TRUE(network.IsInterstitialReady(kInter));
}

TEST(LocalAdNetwork, RewardedPaysOnlyWhenWatchedToTheEnd) {
    LocalAdNetwork network(FastDef());
    EventLog log(network);
    StartLoaded(network);

    log.Call([&] { network.ShowRewardedAd(kReward); });
    EXPECT_EQ(network.Overlay().kind, AdOverlayKind::Rewarded);
    EXPECT_EQ(network.Overlay().adUnitId, kReward);
    EXPECT_TRUE(network.Overlay().closeAvailable) << "a rewarded ad can be left early";
    EXPECT_FALSE(network.IsRewardedAdReady(kReward)) << "a shown ad is used up";
    // Stops at 2.9 of the 3 seconds: the display and revenue events are already out, the reward is
    // not. The next 0.2 seconds cross the end and must bring exactly one reward.
    RunFor(network, 2.9f);
    EXPECT_EQ(log.Count("rewarded displayed"), 1);
    EXPECT_EQ(log.Count("rewarded revenue"), 1);
    EXPECT_EQ(log.Count("reward reward 1"), 0);
    EXPECT_GT(network.Overlay().secondsLeft, 0.0f);
    RunFor(network, 0.2f);
    EXPECT_EQ(log.Count("reward reward 1"), 1);
    EXPECT_TRUE(network.Overlay().rewardEarned);
    EXPECT_EQ(network.Overlay().secondsLeft, 0.0f);
    // The ad stays open after its end until it is closed, and the extra 5 seconds must not pay
    // again.
    RunFor(network, 5.0f);
    EXPECT_EQ(log.Count("reward reward 1"), 1) << "paid once per watch";

    log.Call([&] { EXPECT_TRUE(network.Close()); });
    // Close has only queued the hidden event, and this Update delivers it.
    network.Update(kDt);
    EXPECT_EQ(log.Count("rewarded hidden"), 1);
    EXPECT_FALSE(network.Overlay().IsOpen());
}

TEST(LocalAdNetwork, ClosingARewardedAdEarlyPaysNothing) {
    LocalAdNetwork network(FastDef());
    EventLog log(network);
    StartLoaded(network);
    network.ShowRewardedAd(kReward);
    RunFor(network, 1.0f);
    const Rect01 close = network.Overlay().closeRect;
    // Taps the middle of the close control, after 1 of the 3 seconds. HandleTap takes the same
    // coordinates as closeRect.
    log.Call([&] { EXPECT_TRUE(network.HandleTap(close.x + close.w / 2, close.y + close.h / 2)); });
    // Far longer than the whole ad, so a countdown still running after the close would show up as
    // a reward.
    RunFor(network, 10.0f);
    EXPECT_EQ(log.Count("rewarded hidden"), 1);
    EXPECT_EQ(log.Count("reward reward 1"), 0);
}

TEST(LocalAdNetwork, InterstitialClosesOnlyAfterItsCountdown) {
    LocalAdNetwork network(FastDef());
    EventLog log(network);
    StartLoaded(network);
    network.ShowInterstitial(kInter);
    // The rectangle is read while the control is not yet available, and the same point is used
    // again once it is. The test relies on the control keeping its place.
    const Rect01 close = network.Overlay().closeRect;
    const float cx = close.x + close.w / 2, cy = close.y + close.h / 2;
    RunFor(network, 1.9f);
    EXPECT_FALSE(network.Overlay().closeAvailable);
    EXPECT_FALSE(network.Close());
    EXPECT_TRUE(network.HandleTap(cx, cy)) << "the overlay keeps the tap from the game";
    EXPECT_TRUE(network.HandleTap(0.5f, 0.5f));
    // Delivers the click. The ad has now run about 1.92 of its 2 seconds, so it must still be
    // open, and the 0.2 seconds that follow take it past the end.
    network.Update(kDt);
    EXPECT_EQ(log.Count("inter clicked"), 1) << "a tap on the ad is a click; on the hidden close control nothing";
    EXPECT_EQ(network.Overlay().kind, AdOverlayKind::Interstitial);

    RunFor(network, 0.2f);
    EXPECT_TRUE(network.Overlay().closeAvailable);
    EXPECT_TRUE(network.HandleTap(cx, cy));
    network.Update(kDt);
    EXPECT_EQ(log.Count("inter hidden"), 1);
    EXPECT_FALSE(network.Overlay().IsOpen());
    EXPECT_FALSE(network.HandleTap(0.5f, 0.5f)) << "no overlay: the tap is the game's";
}

TEST(LocalAdNetwork, CallbacksComeOnlyFromUpdateNeverFromInsideACall) {
    LocalAdNetwork network(FastDef());
    EventLog log(network);
    log.Call([&] { network.InitializeSdk(); });
    log.Call([&] { network.SetHasUserConsent(true); });
    RunFor(network, 0.2f);
    EXPECT_EQ(log.Count("initialised"), 1);

    // A handler that shows the ad at once: its own events wait for the next Update.
    bool showing = false;
    // Runs inside network.Update. Raising insideCall around the show makes the log report a
    // failure if the displayed event comes out of ShowInterstitial itself.
    network.OnInterstitialLoadedEvent.Add([&](const AdInfo& info) {
        ++log.insideCall;
        network.ShowInterstitial(info.adUnitId);
        --log.insideCall;
        showing = true;
    });
    log.Call([&] { network.LoadInterstitial(kInter); });
    // Steps one frame at a time and stops in the frame where the handler ran, so the next check
    // sees the state before any further Update. The limit of 100 frames, about 1.7 seconds, keeps
    // a load that never arrives from hanging the test.
    for (int frame = 0; frame < 100 && !showing; ++frame) network.Update(kDt);
    ASSERT_TRUE(showing);
    EXPECT_EQ(log.Count("inter displayed"), 0);
    network.Update(kDt);
    EXPECT_EQ(log.Count("inter displayed"), 1);

    log.Call([&] { network.ShowInterstitial(kInter); });   // not ready, and an ad is on screen
    log.Call([&] { network.ShowRewardedAd(kReward); });
    network.Update(kDt);
    EXPECT_EQ(log.Count("inter display failed"), 1);
    EXPECT_EQ(log.Count("rewarded display failed"), 1);
    EXPECT_EQ(network.Overlay().adUnitId, kInter) << "the ad on screen stays";
}

TEST(LocalAdNetwork, ShowWithoutALoadedAdFailsToDisplay) {
    LocalAdNetwork network(FastDef());
    EventLog log(network);
    Start(network);
    network.ShowRewardedAd(kReward);
    network.Update(kDt);
    // Exactly one failure, with the code for an ad that is not ready. A refused show also leaves
    // the overlay closed.
    ASSERT_EQ(log.displayFailCodes.size(), 1u);
    EXPECT_EQ(log.displayFailCodes[0], kAdErrorNotReady);
    EXPECT_FALSE(network.Overlay().IsOpen());
}

TEST(LocalAdNetwork, ConsentPersistsAcrossInstances) {
    TempDir dir;
    LocalAdNetworkDef def = FastDef();
    def.dataDir = dir.path;
    {
        LocalAdNetwork first(def);
        EventLog log(first);
        EXPECT_FALSE(first.HasUserConsent());
        Start(first);
        EXPECT_EQ(log.lastConfig.consentDialogState, ConsentDialogState::Applies);
        // No Update follows: the consent must reach the file without one before the next instance
        // reads it.
        first.SetHasUserConsent(true);
    }
    // No temporary file may be left beside the real one after a save.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "ad_consent.json.tmp"));
    {
        // The stored state wins over the definition: the first start saved Applies, so the second
        // reports Applies although its definition now says otherwise.
        def.consentDialogState = ConsentDialogState::DoesNotApply;   // the first start decided already
        LocalAdNetwork second(def);
        EventLog log(second);
        EXPECT_TRUE(second.HasUserConsent()) << "known before start-up";
        Start(second);
        EXPECT_EQ(log.lastConfig.consentDialogState, ConsentDialogState::Applies);
    }
    {
        // An empty folder holds no earlier decision, so the definition's state is used. The folder
        // is declared before the network and so is removed after the network is destroyed.
        TempDir fresh;
        def.dataDir = fresh.path;
        LocalAdNetwork third(def);
        EventLog log(third);
        Start(third);
        EXPECT_EQ(log.lastConfig.consentDialogState, ConsentDialogState::DoesNotApply);
        EXPECT_FALSE(third.HasUserConsent());
    }
}

TEST(LocalAdNetwork, CorruptConsentFileLogsTheFieldAndStartsOver) {
    TempDir dir;
    test::WriteFile(dir.path / "ad_consent.json", R"({"consentDialogState":"maybe","hasUserConsent":"yes"})");
    LogCapture capture;
    LocalAdNetworkDef def = FastDef();
    def.dataDir = dir.path;
    LocalAdNetwork network(def);
    EXPECT_FALSE(network.HasUserConsent());
    // One error for each bad field: the file parses, but both values are unusable. Reading goes on
    // after the first bad field, so both names appear in the log.
    EXPECT_EQ(capture.Errors(), 2);
    EXPECT_TRUE(capture.AnyLineContains("'consentDialogState'"));
    EXPECT_TRUE(capture.AnyLineContains("'hasUserConsent'"));
    EXPECT_TRUE(capture.AnyLineContains("ad_consent.json"));

    test::WriteFile(dir.path / "ad_consent.json", "{not json");
    // A second capture starts with an empty list, so its count covers only the unparsable file,
    // which gives one error for the whole file instead of one per field.
    LogCapture again;
    LocalAdNetwork other(def);
    EXPECT_EQ(again.Errors(), 1);
    Start(other);
    other.SetHasUserConsent(true);
    LocalAdNetwork reread(def);
    EXPECT_TRUE(reread.HasUserConsent()) << "the next save replaces the bad file";
}

TEST(LocalAdNetwork, BannerSitsBottomCentreOnItsColour) {
    LocalAdNetwork network(FastDef());
    Start(network);
    EXPECT_FALSE(network.Banner().created);
    network.CreateBanner(kBanner, BannerPosition::BottomCenter);
    network.SetBannerBackgroundColor(kBanner, {1, 1, 1, 1});
    EXPECT_FALSE(network.Banner().visible);
    network.ShowBanner(kBanner);
    const BannerModel& b = network.Banner();
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(b.backgroundColor, (AdColor{1, 1, 1, 1}));
    // Positions are fractions of the screen with y growing downwards: the horizontal middle is 0.5
    // and the lower edge is 1.
    EXPECT_FLOAT_EQ(b.rect.x + b.rect.w / 2, 0.5f);
    EXPECT_FLOAT_EQ(b.rect.y + b.rect.h, 1.0f);
    network.HideBanner(kBanner);
    EXPECT_FALSE(network.Banner().visible);
}

TEST(LocalAdNetwork, DebuggerListsKeyPlacementsAndConsent) {
    LocalAdNetworkDef def = FastDef();
    // No load can succeed, which gives the rows known retry counts: one failed interstitial load
    // and two failed rewarded loads.
    def.fillRate01 = 0.0f;
    LocalAdNetwork network(def);
    const std::string key(86, 'k');
    network.SetSdkKey(key);
    Start(network);
    network.LoadInterstitial(kInter);
    network.LoadRewardedAd(kReward);
    RunFor(network, 0.6f);
    network.LoadRewardedAd(kReward);
    RunFor(network, 0.6f);
    network.CreateBanner(kBanner, BannerPosition::BottomCenter);
    network.ShowBanner(kBanner);
    network.SetHasUserConsent(true);

    network.ShowMediationDebugger();
    const AdOverlay& o = network.Overlay();
    ASSERT_EQ(o.kind, AdOverlayKind::MediationDebugger);
    const std::vector<std::string> expected = {
        "SDK key: valid, " + MaskSecret(key),
        "SDK: initialised",
        "Interstitial " + kInter + ": load failed, retries 1",
        "Rewarded " + kReward + ": load failed, retries 2",
        "Banner " + kBanner + ": shown",
        "Consent dialog: applies; user consent: given",
        "Network: reachable",
    };
    EXPECT_EQ(o.lines, expected);
    // The key is one repeated letter, so this checks that no row contains ten of them in a row.
    // The masked form may show a shorter piece.
    for (const auto& row : o.lines) EXPECT_EQ(row.find(key.substr(0, 10)), std::string::npos);

    network.SetNetworkReachable(false);
    network.Update(kDt);
    EXPECT_EQ(network.Overlay().lines.back(), "Network: unreachable") << "the rows follow the state";
    EXPECT_TRUE(network.Close());
    EXPECT_FALSE(network.Overlay().IsOpen());
}

// Each fault mode changes what the network does in exactly the way its name says.
TEST(LocalAdNetworkFaults, NoFillFailsEveryLoad) {
    LocalAdNetworkDef def = FastDef();
    def.faults.noFill = true;
    LocalAdNetwork network(def);
    EventLog log(network);
    Start(network);
    network.LoadInterstitial(kInter);
    network.LoadRewardedAd(kReward);
    RunFor(network, 0.6f);
    // One code for each of the two loads, both reported as no fill.
    EXPECT_EQ(log.loadFailCodes, (std::vector<int>{kAdErrorNoFill, kAdErrorNoFill}));
}

TEST(LocalAdNetworkFaults, FailedDisplayUsesTheAdUpAndShowsNothing) {
    LocalAdNetworkDef def = FastDef();
    def.faults.failDisplay = true;
    LocalAdNetwork network(def);
    EventLog log(network);
    // Loading is not touched by this fault, so both ads become ready first and the failure comes
    // only from the show.
    StartLoaded(network);
    network.ShowInterstitial(kInter);
    network.ShowRewardedAd(kReward);
    // Longer than either ad would play, so a hidden overlay running on would have time to pay a
    // reward.
    RunFor(network, 5.0f);
    EXPECT_EQ(log.displayFailCodes, (std::vector<int>{kAdErrorDisplayFailed, kAdErrorDisplayFailed}));
    EXPECT_FALSE(network.Overlay().IsOpen());
    EXPECT_FALSE(network.IsInterstitialReady(kInter));
    EXPECT_FALSE(network.IsRewardedAdReady(kReward));
    EXPECT_EQ(log.Count("reward reward 1"), 0);
}

TEST(LocalAdNetworkFaults, RewardTwiceAndHiddenTwice) {
    LocalAdNetworkDef def = FastDef();
    def.faults.rewardTwice = true;
    def.faults.hiddenTwice = true;
    LocalAdNetwork network(def);
    EventLog log(network);
    StartLoaded(network);
    network.ShowRewardedAd(kReward);
    RunFor(network, 3.1f);
    EXPECT_EQ(log.Count("reward reward 1"), 2);
    network.Close();
    // Shown right after Close with no Update between, so closing must free the screen at once even
    // though the hidden events are still waiting.
    network.ShowInterstitial(kInter);
    // Past the 2 second countdown, because Close is refused before that. These updates also
    // deliver the rewarded ad's two hidden events.
    RunFor(network, 2.1f);
    network.Close();
    network.Update(kDt);
    EXPECT_EQ(log.Count("rewarded hidden"), 2);
    EXPECT_EQ(log.Count("inter hidden"), 2);
}

TEST(LocalAdNetworkFaults, LateRewardArrivesAfterTheNextShow) {
    LocalAdNetworkDef def = FastDef();
    def.faults.lateReward = true;
    LocalAdNetwork network(def);
    EventLog log(network);
    StartLoaded(network);
    network.ShowRewardedAd(kReward);
    RunFor(network, 3.1f);
    // The overlay marks the reward as earned on time; only the event is held back.
    EXPECT_TRUE(network.Overlay().rewardEarned);
    network.Close();
    RunFor(network, 0.6f);
    EXPECT_EQ(log.Count("reward reward 1"), 0) << "held back";

    network.LoadRewardedAd(kReward);
    RunFor(network, 0.6f);
    // This second show releases the held reward. The new overlay starts with rewardEarned false,
    // because that reward belongs to the first ad.
    network.ShowRewardedAd(kReward);
    network.Update(kDt);
    EXPECT_EQ(log.Count("reward reward 1"), 1) << "the first ad's reward, with the second ad on screen";
    EXPECT_FALSE(network.Overlay().rewardEarned);
    const auto displayed = std::find(log.events.begin(), log.events.end(), "rewarded displayed");
    const auto paid = std::find(log.events.begin(), log.events.end(), "reward reward 1");
    EXPECT_LT(std::distance(log.events.begin(), displayed), std::distance(log.events.begin(), paid));
}

TEST(LocalAdNetworkFaults, NoNetworkAtStartEndsAfterItsWindow) {
    LocalAdNetworkDef def = FastDef();
    def.faults.noNetworkAtStart = true;
    def.faults.noNetworkSeconds = 5.0f;
    LocalAdNetwork network(def);
    EventLog log(network);
    EXPECT_FALSE(network.IsNetworkReachable());
    Start(network);
    network.LoadInterstitial(kInter);
    RunFor(network, 0.6f);
    EXPECT_EQ(log.loadFailCodes, (std::vector<int>{kAdErrorNoNetwork}));
    // Start-up took 0.2 seconds and the failed load 0.6, so this brings the total to 5.3, past the
    // 5 second window. Nothing calls SetNetworkReachable: the network comes back by itself.
    RunFor(network, 4.5f);
    EXPECT_TRUE(network.IsNetworkReachable());
    network.LoadInterstitial(kInter);
    RunFor(network, 0.6f);
    EXPECT_TRUE(network.IsInterstitialReady(kInter));
}

}  // namespace
}  // namespace swell
