// On the object that carries a racer's collider: names the racer it belongs to.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "racers/PlayerController.h"

namespace swell {

class PlayerRoot final : public Behaviour<PlayerRoot> {
public:
    PlayerController* Root() const { return root.Get(); }
    void SetRoot(PlayerController* r) { root = r; }   // authoring

private:
    Ref<PlayerController> root;
};

}  // namespace swell
