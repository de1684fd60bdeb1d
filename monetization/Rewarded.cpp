#include "monetization/Rewarded.h"

#include "monetization/AdNetworkManager.h"
#include "monetization/LoadRetry.h"
#include "monetization/TelemetryManager.h"

namespace swell {

void Rewarded::ResetForTests() {
    onWatched = nullptr;
    isWatched = true;
}

void Rewarded::InitializeRewardedAds() {
    if (rewardedAdUnitId.empty()) rewardedAdUnitId = AdNetworkManager::Settings().rewardedAdUnitId;
    if (subs_.empty()) {
        AdSdk& sdk = AdNetworkManager::Sdk();
        subs_.Add(sdk.OnRewardedAdLoadedEvent, *this, &Rewarded::OnRewardedAdLoadedEvent);
        subs_.Add(sdk.OnRewardedAdLoadFailedEvent, *this, &Rewarded::OnRewardedAdFailedEvent);
        subs_.Add(sdk.OnRewardedAdFailedToDisplayEvent, *this, &Rewarded::OnRewardedAdFailedToDisplayEvent);
        subs_.Add(sdk.OnRewardedAdDisplayedEvent, *this, &Rewarded::OnRewardedAdDisplayedEvent);
        subs_.Add(sdk.OnRewardedAdClickedEvent, *this, &Rewarded::OnRewardedAdClickedEvent);
        subs_.Add(sdk.OnRewardedAdHiddenEvent, *this, &Rewarded::OnRewardedAdDismissedEvent);
        subs_.Add(sdk.OnRewardedAdReceivedRewardEvent, *this, &Rewarded::OnRewardedAdReceivedRewardEvent);
    }
    LoadRewardedAd();
}

void Rewarded::LoadRewardedAd() { AdNetworkManager::Sdk().LoadRewardedAd(rewardedAdUnitId); }

void Rewarded::Show(std::string_view place, std::function<void()> onWatchedAction) {
    if (TelemetryManager* t = TelemetryManager::instance.Get())
        t->SendEvent("rewarded_started", false, {std::string(place)});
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

void Rewarded::OnRewardedAdDismissedEvent() { LoadRewardedAd(); }

void Rewarded::OnRewardedAdReceivedRewardEvent() {
    OnRewardedAdReceivedReward.Raise(placement);
    if (isWatched || !onWatched) return;
    // Marked before it runs: an action that shows another rewarded ad starts a fresh show,
    // which must not count as watched already.
    isWatched = true;
    std::function<void()> action = onWatched;
    action();
}

void Rewarded::OnDestroy() { subs_.RemoveAll(); }

}  // namespace swell
