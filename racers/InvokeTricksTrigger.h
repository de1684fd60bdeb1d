// A trick trigger on the course: a racer (tagged "Player") entering its volume starts a
// trick through the `AnimatorEvent` on its object or, failing that, on its first child.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"

namespace swell {

class InvokeTricksTrigger final : public Behaviour<InvokeTricksTrigger> {
public:
    // When a racer starts a trick, with the racer's object.
    struct PerGame { Event<GameObject&> OnTrickHandler; };   // kept per running game (platform/core/ContextValue.h)
    static constexpr ContextValue<&PerGame::OnTrickHandler> OnTrickHandler{};

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace swell
