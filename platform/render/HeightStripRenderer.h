// Draws a row of columns as one smooth wave: the game writes the column heights (local y
// above the node) every frame; the backend turns them into a smooth solid ribbon.
// Column i is centred at local x = firstColumnX + i * columnSpacing, one spacing wide; the strip
// is `depth` wide across z, centred on the node, with walls down to `baseY`.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Renderer.h"

namespace swell {

class HeightStripRenderer final : public Behaviour<HeightStripRenderer, Renderer> {
public:
    float columnSpacing = 1.0f;
    float firstColumnX = 0.0f;
    float depth = 4.0f;
    float baseY = -4.0f;

    const char* KindName() const override { return "HeightStripRenderer"; }
    // Copies the heights into the strip's own array (allocation free once it has the size).
    void SetHeights(std::span<const float> h) {
        heights_.assign(h.begin(), h.end());
        ++version_;
    }
    std::span<const float> Heights() const { return heights_; }
    uint32_t version() const { return version_; }

private:
    ObjectVector<float> heights_;   // object memory: a reloaded level's strips reuse the last level's
    uint32_t version_ = 0;
};

}  // namespace swell
