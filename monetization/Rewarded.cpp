/*
 * Loads rewarded ads and runs the reward action of the latest Show. Show stores the place and the
 * action, then asks the SDK for the ad; the SDK's reward event comes back to a handler that runs
 * the stored action. The load, failure and close handlers keep the next ad coming. The action and
 * its watched flag are kept per game, while the place and the failure count belong to the
 * component.
 */
#include "monetization/Rewarded.h"

#include "monetization/AdNetworkManager.h"
#include "monetization/LoadRetry.h"
#include "monetization/TelemetryManager.h"

namespace swell {

void Rewarded::ResetForTests() {
    onWatched = nullptr;
    // True with no action is the state before any Show: a reward event is still announced but runs
    // nothing.
    isWatched = true;
}

void Rewarded::InitializeRewardedAds() {
    if (rewardedAdUnitId.empty()) rewardedAdUnitId = AdNetworkManager::Settings().rewardedAdUnitId;
    if (subs_.empty()) {
        AdSdk& sdk = AdNetworkManager::Sdk();
        const uint64_t generation = AdNetworkManager::SdkGeneration();
        subs_.Add(generation, sdk.OnRewardedAdLoadedEvent, *this, &Rewarded::OnRewardedAdLoadedEvent);
        subs_.Add(generation, sdk.OnRewardedAdLoadFailedEvent, *this, &Rewarded::OnRewardedAdFailedEvent);
        subs_.Add(generation, sdk.OnRewardedAdFailedToDisplayEvent, *this, &Rewarded::OnRewardedAdFailedToDisplayEvent);
        subs_.Add(generation, sdk.OnRewardedAdDisplayedEvent, *this, &Rewarded::OnRewardedAdDisplayedEvent);
        subs_.Add(generation, sdk.OnRewardedAdClickedEvent, *this, &Rewarded::OnRewardedAdClickedEvent);
        subs_.Add(generation, sdk.OnRewardedAdHiddenEvent, *this, &Rewarded::OnRewardedAdDismissedEvent);
        subs_.Add(generation, sdk.OnRewardedAdReceivedRewardEvent, *this, &Rewarded::OnRewardedAdReceivedRewardEvent);
    }
    LoadRewardedAd();
}

void Rewarded::LoadRewardedAd() { AdNetworkManager::Sdk().LoadRewardedAd(rewardedAdUnitId); }

void Rewarded::Show(std::string_view place, std::function<void()> onWatchedAction) {
    if (TelemetryManager* t = TelemetryManager::instance.Get())
        t->SendEvent("rewarded_started", false, {std::string(place)});
    // Place, flag and action are stored before the SDK is asked, so a reward raised during
    // ShowRewardedAd already finds those of this show.
    placement = std::string(place);
    isWatched = false;
    onWatched = std::move(onWatchedAction);
    AdSdk& sdk = AdNetworkManager::Sdk();
    if (sdk.IsRewardedAdReady(rewardedAdUnitId)) {
        OnShowReady.Raise(placement);
        sdk.ShowRewardedAd(rewardedAdUnitId);
    } else {
        OnShowNotReady.Raise(placement);   // the action stays stored but does not run
    }
}

void Rewarded::OnRewardedAdLoadedEvent() { retryAttempt = 0; }

void Rewarded::OnRewardedAdFailedEvent() {
    ++retryAttempt;
    CallLater([this] { LoadRewardedAd(); }, LoadRetryDelaySeconds(retryAttempt));
}

void Rewarded::OnRewardedAdFailedToDisplayEvent() {
    OnRewardedAdFailedToDisplay.Raise(placement);
    LoadRewardedAd();
}

void Rewarded::OnRewardedAdDisplayedEvent() { OnRewardedAdDisplayed.Raise(placement); }

void Rewarded::OnRewardedAdClickedEvent() {}

// Closing the ad runs no action; only the received-reward event does that.
void Rewarded::OnRewardedAdDismissedEvent() { LoadRewardedAd(); }

void Rewarded::OnRewardedAdReceivedRewardEvent() {
    OnRewardedAdReceivedReward.Raise(placement);
    if (isWatched || !onWatched) return;
    // Marked before it runs: an action that shows another rewarded ad starts a fresh show,
    // which must not count as watched already.
    isWatched = true;
    // Runs a copy, because the action may call Show, which assigns onWatched and would replace the
    // function while it is executing.
    std::function<void()> action = onWatched;
    action();
}

void Rewarded::OnDestroy() { subs_.RemoveAll(AdNetworkManager::SdkGeneration()); }

}  // namespace swell
