/*
 * Stores sprite art in a vector indexed directly by id, with empty slots for ids not registered.
 */
#include "platform/ui/SpriteRegistry.h"

#include <string>

#include "platform/core/Log.h"

namespace swell {

bool SpriteRegistry::Register(SpriteId id, SpriteArt art) {
    if (id == kPlainRect) {
        Log::Error("ui: sprite '" + art.name + "' cannot take id 0, the plain rectangle's");
        return false;
    }
    // Registering id 5 first makes six slots, 0 to 4 empty; growing can move the art already
    // stored.
    if (id.value >= entries_.size()) entries_.resize(size_t(id.value) + 1);
    entries_[id.value] = std::move(art);
    ++version_;
    return true;
}

const SpriteArt* SpriteRegistry::Find(SpriteId id) const {
    if (id.value >= entries_.size() || !entries_[id.value]) return nullptr;
    return &*entries_[id.value];
}

}  // namespace swell
