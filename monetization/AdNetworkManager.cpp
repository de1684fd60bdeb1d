#include "monetization/AdNetworkManager.h"

#include "monetization/TelemetryManager.h"

namespace swell {

void Interstitial::Show() {
    if (TelemetryManager* t = TelemetryManager::instance.Get()) t->SendEvent("inter_started", false, {});
    OnShowNotReady.Raise();
}

void Rewarded::Show(std::string_view place, std::function<void()> onWatchedAction) {
    if (TelemetryManager* t = TelemetryManager::instance.Get())
        t->SendEvent("rewarded_started", false, {std::string(place)});
    placement = std::string(place);
    isWatched = false;
    onWatched = std::move(onWatchedAction);
    OnShowNotReady.Raise(placement);
}

}  // namespace swell
