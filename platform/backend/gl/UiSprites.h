// The UI's procedural sprites, drawn by us as signed distance functions and baked into the
// UI atlas at start-up. A sprite is one or more layers (a coin is rim, face and star); each
// layer has its own tint, which the image colour multiplies, so white keeps the designed look.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/backend/gl/GlMath.h"
#include "platform/backend/gl/UiAtlas.h"

namespace swell::gl {

enum class UiSprite { Circle, Ring, Star, Crown, Coin, Hand, Play, AdVideo, Lock, Check, Cross, Count };

struct SpriteLayer {
    AtlasRegion region;   // the whole cell, padding included
    Color tint;
};

class UiSprites {
public:
    static constexpr int kContentPx = 80;   // texels across the shape's [-1, 1] box
    static constexpr int kPaddingPx = 8;    // distance-field reach outside it

    bool Bake(UiAtlas& atlas, std::string& error);
    std::span<const SpriteLayer> Layers(UiSprite sprite) const;

private:
    std::vector<SpriteLayer> layers_[static_cast<int>(UiSprite::Count)];
};

}  // namespace swell::gl
