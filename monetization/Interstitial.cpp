/*
 * Keeps an interstitial loading and shows it when one is ready. Load results come back to the
 * handlers here: success clears the failure count, failure schedules another load, and an ad that
 * was closed or could not be displayed is replaced at once. Show only asks the SDK whether an ad
 * is ready and starts no load itself.
 */
#include "monetization/Interstitial.h"

#include "monetization/AdNetworkManager.h"
#include "monetization/LoadRetry.h"
#include "monetization/TelemetryManager.h"

namespace swell {

void Interstitial::InitializeInterstitialAds() {
    if (interstitialAdUnitId.empty()) interstitialAdUnitId = AdNetworkManager::Settings().interstitialAdUnitId;
    // A second call must not add the handlers again, or each SDK event would be handled twice; it
    // only starts another load.
    if (subs_.empty()) {
        AdSdk& sdk = AdNetworkManager::Sdk();
        const uint64_t generation = AdNetworkManager::SdkGeneration();
        subs_.Add(generation, sdk.OnInterstitialLoadedEvent, *this, &Interstitial::OnInterstitialLoadedEvent);
        subs_.Add(generation, sdk.OnInterstitialLoadFailedEvent, *this, &Interstitial::OnInterstitialFailedEvent);
        subs_.Add(generation, sdk.OnInterstitialAdFailedToDisplayEvent, *this,
                  &Interstitial::InterstitialFailedToDisplayEvent);
        subs_.Add(generation, sdk.OnInterstitialHiddenEvent, *this, &Interstitial::OnInterstitialDismissedEvent);
    }
    LoadInterstitial();
}

void Interstitial::LoadInterstitial() { AdNetworkManager::Sdk().LoadInterstitial(interstitialAdUnitId); }

void Interstitial::Show() {
    if (TelemetryManager* t = TelemetryManager::instance.Get()) t->SendEvent("inter_started", false, {});
    AdSdk& sdk = AdNetworkManager::Sdk();
    if (sdk.IsInterstitialReady(interstitialAdUnitId)) {
        OnShowReady.Raise();
        sdk.ShowInterstitial(interstitialAdUnitId);
        OnShow.Raise();
        sent = false;
    } else {
        OnShowNotReady.Raise();   // the retry loop keeps loading on its own
    }
}

void Interstitial::OnInterstitialLoadedEvent() { retryAttempt = 0; }

void Interstitial::OnInterstitialFailedEvent() {
    ++retryAttempt;
    // The count is raised first, so the first failure waits 2 s and the third 8 s.
    CallLater([this] { LoadInterstitial(); }, LoadRetryDelaySeconds(retryAttempt));
}

// Not counted as a failed load: retryAttempt stays as it is and the new load starts without a
// wait.
void Interstitial::InterstitialFailedToDisplayEvent() { LoadInterstitial(); }

void Interstitial::OnInterstitialDismissedEvent() {
    if (!sent) {
        OnInterstitialDismissed.Raise();
        sent = true;
    }
    LoadInterstitial();
}

void Interstitial::OnDestroy() { subs_.RemoveAll(AdNetworkManager::SdkGeneration()); }

}  // namespace swell
