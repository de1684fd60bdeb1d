#include "themes/ParticlePainter.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "themes/MaterialSelector.h"

namespace swell {

void ParticlePainter::ChangePattern(int index) {
    // Authoring promises a paint for every pattern the chooser can select; say so if not.
    if (index < 0 || size_t(index) >= paints.size()) {
        Log::Error("ParticlePainter has no paint for pattern " + std::to_string(index), &gameObject());
        return;
    }
    if (ParticleSystem* ps = particles.Get()) ps->colorOverLifetime = paints[size_t(index)];
}

void ParticlePainter::OnStart() {
    using MatEditor::MaterialSelector;
    ChangePattern(MaterialSelector::SelectedIndex());
    if (MaterialSelector* selector = MaterialSelector::Self())
        // By id, not Ref: a plain id fits in the callback without an allocation. Ids are
        // never reused, so one that resolves is still this painter.
        selector->OnSelectedIndexChangeHandler.Add([id = GetId()](int i) {
            if (auto* self = static_cast<ParticlePainter*>(ObjectRegistry::Resolve(id))) self->ChangePattern(i);
        });
}

}  // namespace swell
