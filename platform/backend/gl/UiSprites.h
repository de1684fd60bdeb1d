// The registered pictures' shapes (platform/ui/SpriteArt.h) sampled into the UI atlas as
// distance fields, one cell per distinct shape, in the order of the registry's ids and
// layers. Sampling happens when the registry has changed since the last look; what the
// shapes show is the game's, this only keeps their cells.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/gl/UiAtlas.h"
#include "platform/ui/SpriteRegistry.h"

namespace swell::gl {

class UiSprites {
public:
    static constexpr int kContentPx = 80;   // texels across a shape's [-1, 1] box
    static constexpr int kPaddingPx = 8;    // distance-field reach outside it

    // Samples every shape of `registry` not in the atlas yet. True when texels were added
    // (the atlas texture needs uploading); a full atlas logs an error once and leaves the
    // remaining shapes out (their layers are not drawn).
    bool Sync(const SpriteRegistry& registry, UiAtlas& atlas);
    // Forgets every cell (the atlas was cleared for a new bake).
    void Clear();
    bool InSync(const SpriteRegistry& registry) const { return &registry == synced_ && registry.Version() == version_; }
    // The cell of `shape`, or null when it has none.
    const AtlasRegion* Region(const ShapeDistance* shape) const;

private:
    struct Cell {
        std::shared_ptr<const ShapeDistance> shape;   // kept so its address is never reused for another
        AtlasRegion region;
    };
    std::unordered_map<const ShapeDistance*, Cell> cells_;
    const SpriteRegistry* synced_ = nullptr;
    uint32_t version_ = 0;
    bool reportedFull_ = false;
};

}  // namespace swell::gl
