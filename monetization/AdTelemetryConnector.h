// Reports three events of the ad manager's placements to the analytics registry:
//   Banner.OnShow                        -> "banner_started"
//   Interstitial.OnInterstitialDismissed -> "interstitial_closed"
//   Rewarded.OnRewardedAdReceivedReward  -> "rewarded_completed" (placement)
// The first connector of the run keeps its object across scene loads and subscribes once,
// for the whole run; a copy brought by a reloaded scene destroys its own object and
// subscribes nothing, so each event is reported once. No filtering: one report per raise.
// Reports go through `telemetry`, which the scene makes the same registry as
// TelemetryManager::instance.
#pragma once
#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Ref.h"

namespace swell {

class AdTelemetryConnector final : public Behaviour<AdTelemetryConnector> {
public:
    struct PerGame { Ref<AdTelemetryConnector> instance; };   // kept per running game
    static constexpr ContextValue<&PerGame::instance> instance{};   // the one live connector

    // The analytics event for a closed interstitial; declared in the registry without
    // parameters.
    static constexpr const char* kInterstitialClosedEvent = "interstitial_closed";

    // Authoring data.
    Ref<TelemetryManager> telemetry;
    Ref<AdNetworkManager> adNetwork;   // the persistent ad manager

    void OnCreate() override;

    static void ResetForTests() { instance.Reset(); }

private:
    void Report(const char* name, const std::vector<EventValue>& values) const;
};

}  // namespace swell
