// The running level as the racers see it: the racers registered in it (each on its first
// frame, in that order), whether play has started and whether a level runs at all. The level
// controller (race/) owns them: it opens the level on creation, starts play on the start tap
// and steers every registered racer; the racers read them without knowing it.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Ref.h"

namespace swell {

class PlayerController;

struct RacerRegistry {
    // Kept per running game (platform/core/ContextValue.h); the names below read like statics.
    struct PerGame {
        Ref<Component> level;       // the level's controller; none outside a level
        bool started = false;       // from the start tap until the next scene
        std::vector<Ref<PlayerController>> racers;
    };
    static constexpr ContextValue<&PerGame::level> level{};
    static constexpr ContextValue<&PerGame::started> started{};
    static constexpr ContextValue<&PerGame::racers> racers{};

    static void Add(PlayerController* racer);
    // The first registered racer that is not `racer`; nullptr when there is none.
    static PlayerController* Other(const PlayerController* racer);
};

}  // namespace swell
