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
    const float baseY = transform().position().y;
    for (size_t i = 0; i < columns.size(); ++i) {
        Column* c = columns[i].Get();
        if (!c) {
            heights_[i] = raises_[i] = 0;
            continue;
        }
        const float y = c->transform().position().y;
        heights_[i] = y - baseY;
        raises_[i] = c->isActiveAndEnabled() ? y - c->RestY() : 0.0f;
    }
}

}  // namespace swell
