// Placeholder for the ad manager: the shape the level controller calls (`instance`, its
// `Interstitial` and `Rewarded` placements and their Show operations), with no SDK behind it.
// `instance` stays none unless someone sets it (tests do), so the game's ad calls are skipped.
// Every Show finds no ad ready: it reports its start event, raises its "not ready" event and
// never pays a reward. The real manager replaces this file.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace swell {

class Interstitial final : public Behaviour<Interstitial> {
public:
    Event<> OnShowNotReady;
    Event<> OnShowReady;
    Event<> OnShow;
    Event<> OnInterstitialDismissed;
    void Show();
};

class Rewarded final : public Behaviour<Rewarded> {
public:
    std::string placement;                               // the place of the last Show
    static inline std::function<void()> onWatched;      // reward action of the last Show
    static inline bool isWatched = true;                 // onWatched ran for the last Show
    Event<std::string> OnShowReady;
    Event<std::string> OnShowNotReady;
    Event<std::string> OnRewardedAdReceivedReward;
    // `onWatched` runs at most once, when the reward has been earned; never when no ad is ready.
    void Show(std::string_view place, std::function<void()> onWatchedAction);
    static void ResetForTests() {
        onWatched = nullptr;
        isWatched = true;
    }
};

class AdNetworkManager final : public Behaviour<AdNetworkManager> {
public:
    static inline Ref<AdNetworkManager> instance;
    Ref<swell::Interstitial> Interstitial;
    Ref<swell::Rewarded> Rewarded;
    static void ResetForTests() {
        instance.Reset();
        Rewarded::ResetForTests();
    }
};

}  // namespace swell
