// The shipped ad SDK: a local ad network that serves ads for real without leaving the device.
// - Loads finish loadLatencySeconds after the request: loaded with probability fillRate01
//   (drawn from the network's own seeded generator, so headless runs repeat), otherwise
//   "no fill"; offline, every load fails with "no network".
// - Showing a loaded ad opens a full-screen overlay (Overlay()) with a countdown. An
//   interstitial's close control appears when its countdown ends. A rewarded ad can be closed
//   at any time but pays (the received-reward event) only when its countdown has run out.
//   Closing raises the hidden event. Taps outside the close control count as clicks.
// - The banner is state for the renderer (Banner()); it shows whether or not the network is
//   reachable: not showing it offline is the ad manager's rule.
// - The consent-dialog state (decided at the first start-up from the definition) and the
//   user's consent persist in the data folder (ConsentStore).
// - Every event is queued and raised from Update, in the order it was queued. Events queued
//   while Update raises events wait for the next Update.
// - The key is kept for the debugger's validity row and is never logged or shown in full.
// Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/ConsentStore.h"

namespace swell {

// Misbehaviours for soak tests; all off by default.
struct AdNetworkFaults {
    bool noFill = false;            // every load ends in "no fill"
    bool failDisplay = false;       // every show of a loaded ad fails to display (the ad is used up)
    bool rewardTwice = false;       // a watched rewarded ad sends its reward event twice
    bool lateReward = false;        // a watched ad's reward arrives only after the next rewarded show
    bool hiddenTwice = false;       // closing an ad sends the hidden event twice
    bool noNetworkAtStart = false;  // the network is unreachable for the first noNetworkSeconds
    float noNetworkSeconds = 30.0f; // unscaled seconds since the network was created
};

struct LocalAdNetworkDef {
    std::filesystem::path dataDir;       // holds the consent record; empty keeps it in memory
    float fillRate01 = 1.0f;             // share of loads that get an ad
    float loadLatencySeconds = 0.8f;     // time from a load request to its result
    uint32_t seed = 1;
    float initLatencySeconds = 0.2f;     // time from InitializeSdk to the initialised event
    float interstitialSeconds = 5.0f;    // countdown before the interstitial can be closed
    float rewardedSeconds = 15.0f;       // watch time that earns the reward
    ConsentDialogState consentDialogState = ConsentDialogState::Applies;   // the answer at first start
    AdReward reward{"reward", 1};
    double interstitialRevenue = 0.002;  // per display
    double rewardedRevenue = 0.01;
    AdNetworkFaults faults;
};

class LocalAdNetwork final : public AdSdk {
public:
    static constexpr const char* kNetworkName = "Local";

    explicit LocalAdNetwork(LocalAdNetworkDef def = {});

    void SetSdkKey(std::string_view key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    bool HasUserConsent() const override { return consent_.hasUserConsent; }
    void SetHasUserConsent(bool hasConsent) override;

    void LoadInterstitial(std::string_view adUnitId) override { Load(Format::Interstitial, adUnitId); }
    bool IsInterstitialReady(std::string_view adUnitId) const override { return IsReady(Format::Interstitial, adUnitId); }
    void ShowInterstitial(std::string_view adUnitId) override { Show(Format::Interstitial, adUnitId); }

    void LoadRewardedAd(std::string_view adUnitId) override { Load(Format::Rewarded, adUnitId); }
    bool IsRewardedAdReady(std::string_view adUnitId) const override { return IsReady(Format::Rewarded, adUnitId); }
    void ShowRewardedAd(std::string_view adUnitId) override { Show(Format::Rewarded, adUnitId); }

    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, AdColor color) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;

    void ShowMediationDebugger() override;

    void Update(float unscaledDt) override;

    // Device input: whether the network can be reached (true until told otherwise).
    void SetNetworkReachable(bool reachable) { reachableInput_ = reachable; }
    bool IsNetworkReachable() const;

    const AdOverlay& Overlay() const { return overlay_; }
    const BannerModel& Banner() const { return banner_; }
    // A tap at normalised screen coordinates; true when an overlay took it.
    bool HandleTap(float x01, float y01);
    // Closes the overlay; false when there is none or its close control is not available yet.
    bool Close();

    AdNetworkFaults& Faults() { return def_.faults; }
    // Failed loads of an ad unit since its last successful load.
    int RetryCount(std::string_view adUnitId) const;

private:
    enum class Format { Interstitial, Rewarded };
    enum class SlotState { Idle, Loading, Ready, Failed };
    struct Slot {
        Format format;
        std::string adUnitId;
        SlotState state = SlotState::Idle;
        float loadSecondsLeft = 0.0f;
        int failedLoads = 0;
    };

    void Load(Format format, std::string_view adUnitId);
    bool IsReady(Format format, std::string_view adUnitId) const;
    void Show(Format format, std::string_view adUnitId);
    void FinishLoad(Slot& slot);
    void FinishInit();
    void AdvanceOverlay(float dt);
    void QueueReward(const AdInfo& info);
    void QueueHidden(Format format, const AdInfo& info);
    void QueueDisplayFailed(Format format, const AdInfo& info, int code, std::string message);
    Slot* FindSlot(Format format, std::string_view adUnitId);
    const Slot* FindSlot(Format format, std::string_view adUnitId) const;
    AdInfo InfoFor(Format format, std::string_view adUnitId) const;
    float Draw01();
    void RefreshDebuggerLines();

    LocalAdNetworkDef def_;
    ConsentStore store_;
    ConsentRecord consent_;
    std::mt19937 rng_;
    std::string sdkKey_;
    bool initRequested_ = false;
    bool initialized_ = false;
    float initSecondsLeft_ = 0.0f;
    double clockSeconds_ = 0.0;
    bool reachableInput_ = true;
    std::vector<Slot> slots_;
    std::vector<AdInfo> heldRewards_;          // lateReward fault: waiting for the next rewarded show
    std::vector<std::function<void()>> queue_; // events for the next Update
    std::vector<std::function<void()>> raising_;
    AdOverlay overlay_;
    BannerModel banner_;
};

}  // namespace swell
