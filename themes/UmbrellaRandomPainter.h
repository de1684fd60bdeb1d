// Puts one random material into the second slot of an umbrella's own material list on its
// first frame; the other slots stay. An umbrella with fewer than two slots is left alone.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace swell {

class UmbrellaRandomPainter final : public Behaviour<UmbrellaRandomPainter> {
public:
    std::vector<MaterialPtr> paints;   // canopy materials to choose from

    void OnStart() override;
};

}  // namespace swell
