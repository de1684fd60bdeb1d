// Puts one random material into the second slot of an umbrella's own material list on its
// first frame; the other slots stay. An umbrella with fewer than two slots is left alone.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/MaterialList.h"

namespace swell {

class UmbrellaRandomPainter final : public Behaviour<UmbrellaRandomPainter> {
public:
    MaterialList paints;   // canopy materials to choose from (object memory: cloned props copy no heap list)

    void OnStart() override;
};

}  // namespace swell
