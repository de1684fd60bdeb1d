#include "themes/TurtelRandomPainter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"

namespace swell {

void TurtelRandomPainter::OnStart() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || paints.empty()) return;
    const auto& paint = paints[size_t(Random::Range(0, int(paints.size())))];
    // As many elements as the renderer has slots now; a paint's extra materials are dropped.
    MaterialList list;   // object memory
    list.resize(renderer->DrawnMaterials().size());
    if (paint)
        for (size_t i = 0; i < list.size() && i < paint->materials.size(); ++i) list[i] = paint->materials[i];
    renderer->SetMaterials(list);
}

}  // namespace swell
