#include "racers/WaveSurface.h"

#include "platform/core/GameObject.h"

namespace swell {

void WaveSurface::OnStart() {
    heights_.assign(columns.size(), 0.0f);
    raises_.assign(columns.size(), 0.0f);
    Refresh();
}

void WaveSurface::OnLateUpdate() { Refresh(); }

void WaveSurface::Refresh() {
    if (heights_.size() != columns.size()) {   // columns changed after the first frame
        heights_.resize(columns.size());
        raises_.resize(columns.size());
    }
    Transform& self = transform();
    for (size_t i = 0; i < columns.size(); ++i) {
        Column* c = columns[i].Get();
        if (!c) {
            heights_[i] = raises_[i] = 0;
            continue;
        }
        Transform& t = c->transform();
        // Columns are normally this node's children: their local y is the height wanted.
        const bool child = t.parent() == &self;
        heights_[i] = child ? t.localPosition.y : self.InverseTransformPoint(t.position()).y;
        raises_[i] = child ? t.localPosition.y - c->RestLocalY() : t.position().y - c->RestY();
    }
}

}  // namespace swell
