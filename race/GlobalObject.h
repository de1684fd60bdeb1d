// Marks the persistent object: on its first frame the object is kept across scene loads.
// No duplicate check here: the singletons on the object destroy a reloaded copy themselves.
#pragma once
#include "platform/core/Component.h"

namespace swell {

class GlobalObject final : public Behaviour<GlobalObject> {
public:
    void OnStart() override;
};

}  // namespace swell
