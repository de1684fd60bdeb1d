// Picks the level's pattern on its first frame and selects it at once (every registered
// setter dressed, listeners told). Each load of the level draws again.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"

namespace swell {

class MatEditorExtenshion_LevelPatternSelector final : public Behaviour<MatEditorExtenshion_LevelPatternSelector> {
public:
    // The pattern indexes a level draws from; a repeated index is drawn more often.
    ObjectVector<int32_t> supportedPatternsIndexes;
    // 0 or more: every level takes this pattern; negative: drawn from the list.
    int32_t forcePatternIndex = -1;

    void OnStart() override;
};

}  // namespace swell
