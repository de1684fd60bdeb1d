#include "racers/WaveSurface.h"

#include "platform/core/GameObject.h"

namespace swell {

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
    bool changed = false;
    auto write = [&](size_t i, float height, float raise) {
        changed |= (heights[i] != height) | (raises[i] != raise);
        heights[i] = height;
        raises[i] = raise;
    };
    // Columns are normally this node's children: their local y is the height wanted. The
    // first loop takes those; the second, from the first other one on, takes any column.
    size_t i = 0;
    for (; i < n; ++i) {
        const Column* c = refs[i].Get();
        if (!c || c->transform().parent() != &self) break;
        const float y = c->transform().localPosition.y;
        write(i, y, y - c->RestLocalY());
    }
    for (; i < n; ++i) {
        const Column* c = refs[i].Get();
        if (!c) {
            write(i, 0, 0);
            continue;
        }
        const Transform& t = c->transform();
        if (t.parent() == &self)
            write(i, t.localPosition.y, t.localPosition.y - c->RestLocalY());
        else
            write(i, self.InverseTransformPoint(t.position()).y, t.position().y - c->RestY());
    }
    if (changed) ++version_;
}

}  // namespace swell
