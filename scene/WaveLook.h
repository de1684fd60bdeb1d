// Draws a racer's wave: copies the column strip's heights into the strip renderer after every
// per-frame step, shaped for the eye only (the columns, the rider and the contacts keep the
// real heights):
// - smoothed over a few columns, so the hump reads as one rounded swell and not as a peak
//   with straight flanks; the rider's column keeps its exact height, so the surfer stays on
//   the drawn surface;
// - lengthened by `trailColumns` behind and `leadColumns` ahead at the strip's end heights,
//   so the lane reads as a band of water, not as a slab under the surfer;
// - sunk `sinkDepth` below the rest height over `taperColumns` at both ends, so the band
//   rises out of the sea and dives back into it.
// Runs after the strip's WaveSurface (add it later on the same object). Buffers are sized
// once; a frame allocates nothing, and a strip at rest re-uploads nothing.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class HeightStripRenderer;
class WaveSurface;

class WaveLook final : public Behaviour<WaveLook> {
public:
    Ref<WaveSurface> surface;           // authoring: the strip's heights
    Ref<HeightStripRenderer> strip;     // authoring: what draws them
    int trailColumns = 2;               // drawn columns added behind the strip
    int leadColumns = 12;               // drawn columns added ahead of it
    int taperColumns = 7;               // columns over which each end sinks
    float sinkDepth = 3.0f;             // world units below rest at the very ends
    int smoothPasses = 3;               // [1 2 1] passes over the drawn heights

    // Local x of the first drawn column, for the strip renderer (set once from the surface).
    float FirstDrawnColumnX() const;

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Shape();

    ObjectVector<float> drawn_;   // object memory, like the lists below: a reload reuses the last level's
    ObjectVector<float> scratch_;
    ObjectVector<float> spread_;   // how much of an end's raise each added column keeps, from the end out
    ObjectVector<float> keep_;   // how much of its height each tapered column keeps, from the end in
    // What the last drawing came from.
    ObjectId shapedFrom_;
    uint32_t shapedVersion_ = 0;
    std::array<float, 5> lastSettings_{};
    bool shaped_ = false;
};

}  // namespace swell
