/*
 * Forwards placement events to the analytics registry. OnCreate claims the instance, keeps the
 * object across scenes and hooks one handler to each placement that is set. The handlers send
 * through Report, which drops the event when no registry is set.
 */
#include "monetization/AdTelemetryConnector.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace swell {

void AdTelemetryConnector::OnCreate() {
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    AdNetworkManager* ads = adNetwork.Get();
    // The instance is already claimed here, so without an ad manager this connector reports
    // nothing, yet later copies still give way to it.
    if (!ads) return;
    // The handlers hold a Ref and check it, so an event raised after the connector is gone does
    // nothing.
    Ref<AdTelemetryConnector> self(this);
    if (Banner* banner = ads->Banner.Get())
        banner->OnShow.Add([self] {
            if (AdTelemetryConnector* c = self.Get()) c->Report("banner_started", {});
        });
    if (Interstitial* inter = ads->Interstitial.Get())
        inter->OnInterstitialDismissed.Add([self] {
            if (AdTelemetryConnector* c = self.Get()) c->Report(kInterstitialClosedEvent, {});
        });
    if (Rewarded* rewarded = ads->Rewarded.Get())
        rewarded->OnRewardedAdReceivedReward.Add([self](std::string placement) {
            if (AdTelemetryConnector* c = self.Get()) c->Report("rewarded_completed", {std::move(placement)});
        });
}

void AdTelemetryConnector::Report(const char* name, const std::vector<EventValue>& values) const {
    if (TelemetryManager* t = telemetry.Get()) t->SendEvent(name, false, values);
}

}  // namespace swell
