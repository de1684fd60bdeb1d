/*
 * Recolours two groups of images for the pattern in use. OnStart applies the selected index at
 * once and then subscribes, so later changes take the same path through ChangePattern.
 */
#include "themes/ProgressBarPatternChanger.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "themes/MaterialSelector.h"

namespace swell {

void ProgressBarPatternChanger::ChangePattern(int index) {
    auto paint = [&](const ObjectVector<Ref<Image>>& images, const ObjectVector<Color>& colors, const char* group) {
        // Each group is checked against its own colours, so one can change while the other only
        // logs. With three colours, indexes 0 to 2 pass.
        if (index < 0 || size_t(index) >= colors.size()) {
            Log::Error(std::string("ProgressBarPatternChanger has no ") + group + " colour for pattern " +
                           std::to_string(index),
                       &gameObject());
            return;
        }
        for (auto& img : images)
            if (Image* i = img.Get()) i->color = colors[size_t(index)];
    };
    paint(leftImg, leftImgPattern, "left");
    paint(rightImg, rightImgPattern, "right");
}

void ProgressBarPatternChanger::OnStart() {
    using MatEditor::MaterialSelector;
    ChangePattern(MaterialSelector::SelectedIndex());
    if (MaterialSelector* selector = MaterialSelector::Self())
        selector->OnSelectedIndexChangeHandler.Add([self = Ref<ProgressBarPatternChanger>(this)](int i) {
            // Nothing here unsubscribes, so the Ref is tested on every call.
            if (self) self->ChangePattern(i);
        });
}

}  // namespace swell
