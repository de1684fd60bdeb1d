// The engine assembled: its context, the scene with trigger detection and UI pointer dispatch.
// Both backends (window and headless) and the tests build one of these.
// - A new runtime makes its own context current; the context starts from the random
//   generator, pointer, display, UI surface and render settings of the context current before (so
//   "seed, then build the game" replays) and copies of its per-game state slots (the store
//   in use, progress, the game's flags), with fresh clocks and an empty object registry.
// - Two runtimes can live side by side: whoever steps one makes it current first
//   (HeadlessLoop does). Destroying a runtime tears its scene down inside its own context
//   and leaves the process default current.
#pragma once
#include "platform/core/EngineContext.h"
#include "platform/core/Scene.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/ui/PointerDispatcher.h"

namespace swell {

class Runtime {
    struct Enter {
        Enter(EngineContext& own) : own_(own) {
            const EngineContext& from = EngineContext::Current();
            own.random = from.random;
            own.input = from.input;
            own.screen = from.screen;
            own.render = from.render;
            own.canvas.surface = from.canvas.surface;
            own.slots.CopyFrom(from.slots);   // the game's state set up before (store, progress, flags)
            EngineContext::MakeCurrent(&own);
        }
        ~Enter() {
            if (&EngineContext::Current() == &own_) EngineContext::MakeCurrent(nullptr);
        }
        EngineContext& own_;
    };

public:
    Runtime() : enter_(context), physics(scene), pointer(scene) {}
    ~Runtime() { MakeCurrent(); }   // the members below are torn down inside this context
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    void MakeCurrent() { EngineContext::MakeCurrent(&context); }

    EngineContext context;

private:
    Enter enter_;

public:
    Scene scene;
    TriggerWorld physics;
    PointerDispatcher pointer;
};

}  // namespace swell
