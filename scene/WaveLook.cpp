#include "scene/WaveLook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/math/Float4.h"
#include "platform/render/HeightStripRenderer.h"
#include "racers/WaveSurface.h"

namespace swell {
namespace {
constexpr float kSpreadPerColumn = 0.93f;   // how the chain spreads a raise: used to extend it
constexpr int kRiderReach = 6;              // columns around the rider pulled back to its height
constexpr float kRiderWidth = 3.0f;         // columns: width of that pull

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The pull's weight at each offset from the rider's column, worked out once.
struct RiderPull {
    std::array<float, 2 * kRiderReach + 1> weight{};
    RiderPull() {
        for (int d = -kRiderReach; d <= kRiderReach; ++d) {
            const float x = float(d) / kRiderWidth;
            weight[size_t(d + kRiderReach)] = std::exp(-x * x);
        }
    }
};
const RiderPull kRiderPull;

// One smoothing pass over the strip's inner columns, out[i] = (in[i-1] + 2 in[i] + in[i+1]) / 4,
// four columns at a time where the target has vector registers. The same operations in the
// same order per column as one at a time, so the heights are the same to the bit.
void SmoothInner(const float* in, float* out, size_t total) {
    size_t i = 1;
    for (; i + 4 < total; i += 4) {
        Float4 a, b, c;
        std::memcpy(&a, in + i - 1, sizeof a);
        std::memcpy(&b, in + i, sizeof b);
        std::memcpy(&c, in + i + 1, sizeof c);
        const Float4 o = 0.25f * (a + 2.0f * b + c);
        std::memcpy(out + i, &o, sizeof o);
    }
    for (; i + 1 < total; ++i) out[i] = 0.25f * (in[i - 1] + 2 * in[i] + in[i + 1]);
}
}  // namespace

float WaveLook::FirstDrawnColumnX() const {
    const WaveSurface* s = surface.Get();
    return s ? s->firstColumnX - float(trailColumns) * s->columnSpacing : 0.0f;
}

void WaveLook::OnStart() {
    if (HeightStripRenderer* r = strip.Get(); r && surface) {
        r->columnSpacing = surface->columnSpacing;
        r->firstColumnX = FirstDrawnColumnX();
    }
    Shape();
}

void WaveLook::OnLateUpdate() { Shape(); }

void WaveLook::Shape() {
    const WaveSurface* s = surface.Get();
    HeightStripRenderer* r = strip.Get();
    if (!s || !r) return;
    const auto heights = s->Heights();
    const auto raises = s->Raises();
    const size_t n = heights.size();
    if (n == 0 || raises.size() != n) return;
    const size_t trail = size_t(std::max(trailColumns, 0)), lead = size_t(std::max(leadColumns, 0));
    const size_t total = trail + n + lead;
    // A strip that has not moved since the last frame draws what it drew then.
    const std::array<float, 5> settings{float(trailColumns), float(leadColumns), float(taperColumns),
                                        sinkDepth, float(smoothPasses)};
    if (shaped_ && s->GetId() == shapedFrom_ && s->version() == shapedVersion_ && settings == lastSettings_) return;
    if (drawn_.size() != total) {   // first frame only
        drawn_.assign(total, 0.0f);
        scratch_.assign(total, 0.0f);
    }

    // The strip, continued at each end the way the chain spreads a raise.
    if (spread_.size() < std::max(trail, lead)) {   // first frame only
        spread_.resize(std::max(trail, lead));
        float k = 1;
        for (float& f : spread_) f = k *= kSpreadPerColumn;
    }
    const float restBack = heights[0] - raises[0], restFront = heights[n - 1] - raises[n - 1];
    const float raiseBack = raises[0], raiseFront = raises[n - 1];
    for (size_t i = 0; i < trail; ++i) drawn_[trail - 1 - i] = restBack + raiseBack * spread_[i];
    std::copy(heights.begin(), heights.end(), drawn_.begin() + std::ptrdiff_t(trail));
    for (size_t i = 0; i < lead; ++i) drawn_[trail + n + i] = restFront + raiseFront * spread_[i];

    for (int pass = 0; pass < smoothPasses; ++pass) {
        // Each end repeats its own height past the strip.
        const float* in = drawn_.data();
        float* out = scratch_.data();
        if (total == 1) {
            out[0] = 0.25f * (in[0] + 2 * in[0] + in[0]);
        } else {
            out[0] = 0.25f * (in[0] + 2 * in[0] + in[1]);
            SmoothInner(in, out, total);
            out[total - 1] = 0.25f * (in[total - 2] + 2 * in[total - 1] + in[total - 1]);
        }
        drawn_.swap(scratch_);
    }

    // The rider's column keeps its real height; its neighbours follow smoothly.
    float* d = drawn_.data();
    const size_t rider = trail + n / 2;
    const float pull = heights[n / 2] - d[rider];
    const size_t pullFrom = rider - std::min(rider, size_t(kRiderReach));
    const size_t pullTo = std::min(total - 1, rider + size_t(kRiderReach));
    for (size_t i = pullFrom; i <= pullTo; ++i) d[i] += pull * kRiderPull.weight[i + size_t(kRiderReach) - rider];

    // Both ends dive under the sea.
    const size_t taper = std::min(size_t(std::max(taperColumns, 0)), total / 2);
    if (keep_.size() != taper) {   // first frame only
        keep_.resize(taper);
        for (size_t i = 0; i < taper; ++i) keep_[i] = SmoothStep((float(i) + 0.5f) / float(taper));
    }
    const float sunkBack = restBack - sinkDepth, sunkFront = restFront - sinkDepth;
    for (size_t i = 0; i < taper; ++i) {
        float& back = d[i];
        float& front = d[total - 1 - i];
        back = sunkBack + (back - sunkBack) * keep_[i];
        front = sunkFront + (front - sunkFront) * keep_[i];
    }

    // The renderer holds what was drawn last: a strip that moved too little to show re-uploads nothing.
    const auto previous = r->Heights();
    const bool same = shaped_ && std::equal(drawn_.begin(), drawn_.end(), previous.begin(), previous.end());
    shaped_ = true;
    shapedFrom_ = s->GetId();
    shapedVersion_ = s->version();
    lastSettings_ = settings;
    if (!same) r->SetHeights(drawn_);
}

}  // namespace swell
