// The pictures the game hands the backend, by typed id. The game registers its art once at
// start (before the first frame that shows it); a backend that draws the UI is given the
// registry and draws an image's sprite from it. An id nobody registered is drawn as a plain
// rectangle with one logged error (by the backend that met it).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/SpriteArt.h"
#include "platform/ui/SpriteId.h"

namespace swell {

class SpriteRegistry {
public:
    // Puts `art` under `id`, replacing what was there. False with a logged error for the
    // plain rectangle's id 0, which is not the game's to change.
    bool Register(SpriteId id, SpriteArt art);
    // Null when nothing is registered under `id` (and for the plain rectangle); valid until
    // the next Register.
    const SpriteArt* Find(SpriteId id) const;
    // Changes with every registration, so a backend knows when to look again.
    uint32_t Version() const { return version_; }
    // One past the highest id registered.
    size_t Size() const { return entries_.size(); }

private:
    std::vector<std::optional<SpriteArt>> entries_;
    uint32_t version_ = 0;
};

}  // namespace swell
