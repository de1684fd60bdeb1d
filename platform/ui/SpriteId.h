// The typed handle a UI image names its picture by. The game registers its pictures under
// ids of its choosing (platform/ui/SpriteRegistry.h); id 0 is the plain rectangle, which
// every backend draws without being told.
#pragma once
#include <cstdint>

namespace swell {

struct SpriteId {
    uint16_t value = 0;
    friend constexpr bool operator==(SpriteId, SpriteId) = default;
};

inline constexpr SpriteId kPlainRect{};

}  // namespace swell
