// The ad-mediation SDK as the game sees it: start-up with a key, the user's consent,
// interstitial and rewarded ads (load, ready, show and their events), one banner, and the
// mediation debugger. Implementations: NullAdSdk (ads off), LocalAdNetwork (shipped),
// tests/support/ScriptedAdSdk (tests).
// - Every event is raised on the main thread from inside Update, which the app calls once
//   per frame; never from inside a call such as Show or Load. A handler may call the SDK.
// - Each placement call names its ad unit identifier; events carry it back in AdInfo.
// - Nothing here throws.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace swell {

// Whether the user must be asked for data-processing consent where they are.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

struct AdInfo {
    std::string adUnitId;
    std::string networkName;   // which network served the ad
    double revenue = 0.0;      // what the shown ad earned, in the account's currency
};

// Error codes of load and display failures.
enum AdErrorCode : int {
    kAdErrorUnspecified = -1,
    kAdErrorNoFill = 204,          // the network had no ad to give
    kAdErrorNoNetwork = 1001,      // the device could not reach the network
    kAdErrorNotInitialized = 1002, // a load before start-up finished
    kAdErrorNotReady = 1003,       // show with no loaded ad
    kAdErrorDisplayFailed = 1004,  // the ad could not be put on screen
};

struct AdError {
    int code = kAdErrorUnspecified;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// Banner placement on screen.
enum class BannerPosition { BottomCenter, TopCenter };

// Linear 0..1 colour; the banner's background.
struct AdColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const AdColor&) const = default;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;

    // Start-up. The key must be set before InitializeSdk; OnSdkInitializedEvent follows once.
    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    Event<const SdkConfiguration&> OnSdkInitializedEvent;

    // Consent: true once recorded, in this run or an earlier one.
    virtual bool HasUserConsent() const = 0;
    virtual void SetHasUserConsent(bool hasConsent) = 0;

    // Interstitial. Ready is true only for a loaded, unshown ad.
    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    virtual void ShowInterstitial(std::string_view adUnitId) = 0;
    Event<const AdInfo&> OnInterstitialLoadedEvent;
    Event<const std::string& /*adUnitId*/, const AdError&> OnInterstitialLoadFailedEvent;
    Event<const AdInfo&> OnInterstitialDisplayedEvent;
    Event<const AdInfo&, const AdError&> OnInterstitialAdFailedToDisplayEvent;
    Event<const AdInfo&> OnInterstitialClickedEvent;
    Event<const AdInfo&> OnInterstitialHiddenEvent;   // the user closed the ad
    Event<const AdInfo&> OnInterstitialRevenuePaidEvent;

    // Rewarded. As the interstitial, plus the reward once the ad has been watched.
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;
    Event<const AdInfo&> OnRewardedAdLoadedEvent;
    Event<const std::string& /*adUnitId*/, const AdError&> OnRewardedAdLoadFailedEvent;
    Event<const AdInfo&> OnRewardedAdDisplayedEvent;
    Event<const AdInfo&, const AdError&> OnRewardedAdFailedToDisplayEvent;
    Event<const AdInfo&> OnRewardedAdClickedEvent;
    Event<const AdInfo&> OnRewardedAdHiddenEvent;
    Event<const AdInfo&> OnRewardedAdRevenuePaidEvent;
    Event<const AdInfo&, const AdReward&> OnRewardedAdReceivedRewardEvent;

    // Banner: created once and kept for the run.
    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, AdColor color) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;

    // Opens the SDK's own debugging screen over the game.
    virtual void ShowMediationDebugger() = 0;

    // Once per frame on the main thread: advances the SDK's timers and raises its events.
    virtual void Update(float unscaledDt) = 0;
};

}  // namespace swell
