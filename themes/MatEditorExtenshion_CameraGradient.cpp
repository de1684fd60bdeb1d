/*
 * Applies the sky and fog of a pattern index, once at creation and again whenever the selector
 * reports a change.
 */
#include "themes/MatEditorExtenshion_CameraGradient.h"

#include "platform/render/RenderSettings.h"
#include "themes/MaterialSelector.h"

namespace swell {

void MatEditorExtenshion_CameraGradient::ChangeGrad(int index) {
    if (index < 0 || size_t(index) >= gradientPatterns.size()) return;
    if (GradientSky* sky = gradCam.Get()) sky->SetGradient(gradientPatterns[size_t(index)]);
    // A shorter fog list leaves the fog colour as it was.
    if (size_t(index) < fogPatterns.size()) RenderSettings::fogColor = fogPatterns[size_t(index)];
}

void MatEditorExtenshion_CameraGradient::OnCreate() {
    using MatEditor::MaterialSelector;
    if (MaterialSelector* selector = MaterialSelector::Self()) {
        // By reference: a destroyed listener is skipped instead of called.
        selector->OnSelectedIndexChangeHandler.Add([self = Ref<MatEditorExtenshion_CameraGradient>(this)](int i) {
            if (self) self->ChangeGrad(i);
        });
    }
    // Catches up with a selection made before this object subscribed.
    ChangeGrad(MaterialSelector::SelectedIndex());
}

}  // namespace swell
