#include "racers/WaveSurface.h"

#include <cstdint>
#include <cstring>

#include "platform/core/GameObject.h"

namespace swell {
namespace {

// Columns are normally the strip node's children: their local y is the height wanted.
void Sample(const Transform& strip, const Ref<Column>& ref, float& height, float& raise) {
    const Column* c = ref.Get();
    if (!c) {
        height = raise = 0;
        return;
    }
    const Transform& t = c->transform();
    if (t.parent() == &strip) {
        height = t.localPosition().y;
        raise = height - c->RestLocalY();
    } else {
        height = strip.InverseTransformPoint(t.position()).y;
        raise = t.position().y - c->RestY();
    }
}

bool SameBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

}  // namespace

void WaveSurface::OnStart() {
    heights_.assign(columns.size(), 0.0f);
    raises_.assign(columns.size(), 0.0f);
    ++version_;
    Refresh();
}

void WaveSurface::OnLateUpdate() { Refresh(); }

void WaveSurface::Refresh() {
    if (heights_.size() != columns.size()) {   // columns changed after the first frame
        heights_.resize(columns.size());
        raises_.resize(columns.size());
        ++version_;
    }
    const Transform& self = transform();
    const Ref<Column>* refs = columns.data();
    float* heights = heights_.data();
    float* raises = raises_.data();
    const size_t n = columns.size();
    // Up to the first column that moved (bit for bit) nothing needs writing; from it on,
    // everything is written without comparing.
    size_t i = 0;
    for (; i < n; ++i) {
        float h, r;
        Sample(self, refs[i], h, r);
        if (!SameBits(h, heights[i]) || !SameBits(r, raises[i])) break;
    }
    if (i == n) return;
    ++version_;
    for (; i < n; ++i) Sample(self, refs[i], heights[i], raises[i]);
}

}  // namespace swell
