// Progress-bar colours per pattern: one colour for each of two groups of images. Applies the
// current pattern and subscribes on its first frame.
#pragma once
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"

namespace swell {

class ProgressBarPatternChanger final : public Behaviour<ProgressBarPatternChanger> {
public:
    ObjectVector<Ref<Image>> leftImg;       // first group (the filled part)
    ObjectVector<Ref<Image>> rightImg;      // second group (the track behind it)
    ObjectVector<Color> leftImgPattern;     // first group's colour per pattern index
    ObjectVector<Color> rightImgPattern;    // second group's colour per pattern index

    void ChangePattern(int index);
    void OnStart() override;
};

}  // namespace swell
