/*
 * Samples each new shape function into its own atlas cell, keyed by the function's address so that
 * layers sharing a shape share texels. Sync records the registry and version that InSync compares,
 * and Region looks cells up afterwards.
 */
#include "platform/backend/gl/UiSprites.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace swell::gl {

bool UiSprites::Sync(const SpriteRegistry& registry, UiAtlas& atlas) {
    if (&registry != synced_) Clear();   // another registry's shapes are no use here
    synced_ = &registry;
    version_ = registry.Version();
    const int cell = kContentPx + 2 * kPaddingPx;
    const float half = kContentPx * 0.5f;
    bool added = false;
    for (size_t id = 1; id < registry.Size(); ++id) {
        const SpriteArt* art = registry.Find(SpriteId{uint16_t(id)});
        if (!art) continue;
        for (const SpriteLayer& layer : art->layers) {
            if (layer.kind != SpriteLayer::Kind::Shape || !layer.shape || !*layer.shape || cells_.count(layer.shape.get()))
                continue;
            Cell baked{layer.shape, {}};
            if (!atlas.Allocate(cell, cell, baked.region)) {
                if (!reportedFull_) Log::Error("ui: the UI atlas is full; sprite '" + art->name + "' and later shapes are not drawn");
                reportedFull_ = true;
                // The version is already recorded, so InSync holds and the remaining shapes are
                // not tried again until the registry changes.
                return added;
            }
            const ShapeDistance& distance = *layer.shape;
            for (int y = 0; y < cell; ++y) {
                uint8_t* row = atlas.Row(baked.region, y);
                for (int x = 0; x < cell; ++x) {
                    // Texel centres map to shape space with y flipped to point up: half is 40, so
                    // x = 8 gives -0.9875 and x = 0, in the padding, -1.1875.
                    Vector2 p{(x + 0.5f - kPaddingPx - half) / half, (half - (y + 0.5f - kPaddingPx)) / half};
                    float distTexels = distance(p) * half;
                    // The edge stores 0.5 (byte 128), falling to 0 at 8 texels outside and rising
                    // to 1 at 8 inside.
                    float v = 0.5f - distTexels / (2.0f * kPaddingPx);
                    row[x] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
            }
            cells_.emplace(layer.shape.get(), std::move(baked));
            added = true;
        }
    }
    return added;
}

void UiSprites::Clear() {
    cells_.clear();
    synced_ = nullptr;
    version_ = 0;
    reportedFull_ = false;
}

// The pointer survives later insertions, since map nodes do not move, but not Clear.
const AtlasRegion* UiSprites::Region(const ShapeDistance* shape) const {
    auto it = cells_.find(shape);
    return it == cells_.end() ? nullptr : &it->second.region;
}

}  // namespace swell::gl
