// The engine assembled: the scene with trigger detection and UI pointer dispatch.
// Both backends (window and headless) and the tests build one of these.
#pragma once
#include "platform/core/Scene.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/ui/PointerDispatcher.h"

namespace swell {

class Runtime {
public:
    Runtime() : physics(scene), pointer(scene) {}
    Scene scene;
    TriggerWorld physics;
    PointerDispatcher pointer;
};

}  // namespace swell
