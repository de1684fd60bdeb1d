// Shows the data-processing consent pop-up where the ad-mediation SDK says consent rules
// apply: when the SDK has started, the pop-up (`GDPRObj`) opens if no consent is recorded,
// and the reopen button (`GDPRButton`) appears either way. Elsewhere both stay hidden.
//
// The SDK starts once per run, while the first level scene is loaded, so later level scenes
// never see its initialised event. The first result is therefore kept for the run
// (`startUpResult`) and every later checker applies it on creation: each level scene shows
// the pop-up while no consent is recorded, and the reopen button where the rules apply.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/ads/AdSdk.h"
#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace swell {

class GDRPChecker final : public Behaviour<GDRPChecker> {
public:
    // Authoring data, both hidden in the scene until the rules are known to apply.
    Ref<GameObject> GDPRButton;   // reopens the pop-up
    Ref<GameObject> GDPRObj;      // the pop-up

    // The consent-dialog state the SDK reported at start-up in this run; none until then.
    struct PerGame { std::optional<ConsentDialogState> startUpResult; };   // kept per running game
    static constexpr ContextValue<&PerGame::startUpResult> startUpResult{};

    void OnCreate() override;
    void OnDestroy() override;

    static void ResetForTests() { startUpResult.reset(); }

private:
    void Apply(ConsentDialogState state);

    uint64_t sdkGeneration_ = 0;   // the SDK subscribed to (AdNetworkManager::SdkGeneration)
    Subscription initSub_ = 0;
};

}  // namespace swell
