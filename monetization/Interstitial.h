// The interstitial placement: keeps one interstitial loaded (failed loads are retried after
// 2, 4, 8 ... 64 s, reset by a successful load) and shows it between levels.
// - Show reports "inter_started" whether or not an ad is ready.
// - A shown interstitial's dismissal is announced (OnInterstitialDismissed) once, however
//   many hidden events the SDK sends for it; every hidden event starts a new load.
// Lives on the persistent object; the ad manager initialises it once the SDK has started.
#pragma once
#include <string>

#include "monetization/SdkSubscriptions.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace swell {

class Interstitial final : public Behaviour<Interstitial> {
public:
    std::string interstitialAdUnitId;   // empty: the settings' interstitial ad unit
    int retryAttempt = 0;               // failed loads since the last successful load
    bool sent = false;                  // the last shown interstitial's dismissal was announced

    Event<> OnInterstitialDismissed;    // once per shown interstitial, when it is closed
    Event<> OnShowNotReady;             // Show found no loaded interstitial
    Event<> OnShowReady;                // Show found one, just before showing it
    Event<> OnShow;                     // just after the SDK was asked to show it

    // Subscribes to the SDK's interstitial events (once) and starts the first load.
    void InitializeInterstitialAds();
    void Show();

    void OnDestroy() override;

private:
    void LoadInterstitial();
    void OnInterstitialLoadedEvent();
    void OnInterstitialFailedEvent();
    void InterstitialFailedToDisplayEvent();
    void OnInterstitialDismissedEvent();

    SdkSubscriptions subs_;
};

}  // namespace swell
