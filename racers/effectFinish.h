// A finish-effect marker (tagged "effectFinish") beyond the finish line: a racer's trigger
// volume entering it switches `effect` on.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class GameObject;

class effectFinish final : public Behaviour<effectFinish> {
public:
    Ref<GameObject> effect;   // authoring
};

}  // namespace swell
