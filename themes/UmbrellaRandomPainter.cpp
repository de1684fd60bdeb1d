/*
 * Draws a canopy material at random when the prop starts and writes it straight into the
 * renderer's own list.
 */
#include "themes/UmbrellaRandomPainter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"

namespace swell {

void UmbrellaRandomPainter::OnStart() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || paints.empty()) return;
    MaterialPtr paint = paints[size_t(Random::Range(0, int(paints.size())))];
    MaterialList& own = renderer->GetMaterials();   // painted in place: the copies are this renderer's
    // Slot 1 exists only from two elements up.
    if (own.size() < 2) return;
    own[1] = std::move(paint);
}

}  // namespace swell
