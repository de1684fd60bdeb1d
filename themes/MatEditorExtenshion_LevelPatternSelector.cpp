#include "themes/MatEditorExtenshion_LevelPatternSelector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "themes/MaterialSelector.h"

namespace swell {

void MatEditorExtenshion_LevelPatternSelector::OnStart() {
    using MatEditor::MaterialSelector;
    int index = forcePatternIndex;
    if (index < 0) {
        if (supportedPatternsIndexes.empty()) return;   // nothing to draw from: the stored pattern stays
        index = supportedPatternsIndexes[size_t(Random::Range(0, int(supportedPatternsIndexes.size())))];
    }
    MaterialSelector* selector = MaterialSelector::Self();
    if (selector && !selector->Data()) return;   // the registry failed to load and said so
    if (!MaterialSelector::SupportPatternIndex(index)) {
        Log::Error("Invalid pattern index", &gameObject());
        return;
    }
    MaterialSelector::ChangeGlobalIndex(index, false);
}

}  // namespace swell
