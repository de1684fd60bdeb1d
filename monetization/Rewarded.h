// The rewarded placement: keeps one rewarded ad loaded (retried like the interstitial) and
// shows it for a reward.
// - Show (place, onWatched) reports "rewarded_started" with the place whether or not an ad is
//   ready, and makes (place, onWatched) the last show.
// - The reward action runs at most once per Show, however many reward events the SDK sends,
//   and never before the first Show (isWatched starts true). A new Show replaces the action:
//   a late reward from an earlier ad runs the new one if it has not run yet.
// - OnRewardedAdReceivedReward is raised for every reward event, with the last placement.
// Lives on the persistent object; the ad manager initialises it once the SDK has started.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "monetization/SdkSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"

namespace swell {

class Rewarded final : public Behaviour<Rewarded> {
public:
    std::string rewardedAdUnitId;                     // empty: the settings' rewarded ad unit
    int retryAttempt = 0;                             // failed loads since the last successful load
    std::string placement;                            // the place of the last Show
    struct PerGame {   // kept per running game (platform/core/ContextValue.h)
        std::function<void()> onWatched;
        bool isWatched = true;
    };
    static constexpr ContextValue<&PerGame::onWatched> onWatched{};   // reward action of the last Show; never cleared
    static constexpr ContextValue<&PerGame::isWatched> isWatched{};   // onWatched ran for the last Show

    Event<std::string> OnShowReady;                   // each event carries `placement`
    Event<std::string> OnShowNotReady;
    Event<std::string> OnRewardedAdFailedToDisplay;
    Event<std::string> OnRewardedAdDisplayed;
    Event<std::string> OnRewardedAdReceivedReward;

    // Subscribes to the SDK's rewarded events (once) and starts the first load.
    void InitializeRewardedAds();
    // `onWatchedAction` runs at most once, when the reward has been earned; never when no ad
    // is ready or the ad is closed early.
    void Show(std::string_view place, std::function<void()> onWatchedAction);

    void OnDestroy() override;

    static void ResetForTests();

private:
    void LoadRewardedAd();
    void OnRewardedAdLoadedEvent();
    void OnRewardedAdFailedEvent();
    void OnRewardedAdFailedToDisplayEvent();
    void OnRewardedAdDisplayedEvent();
    void OnRewardedAdClickedEvent();
    void OnRewardedAdDismissedEvent();
    void OnRewardedAdReceivedRewardEvent();

    SdkSubscriptions subs_;
};

}  // namespace swell
