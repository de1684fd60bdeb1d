// Hooks the visual themes into a level scene. Call from the level builder, after the objects
// named in ThemeTargets exist with their final names, parents and renderers (it opens its
// own build scope, so it works inside the builder's scope or outside one).
//
// It creates the object "Themes" with the MaterialSelector (the registry), the level pattern
// chooser, the sky-and-fog listener and the progress-bar listener; gives every themed object
// a MaterialSetter bound to its registry entry by key; puts a ParticlePainter on each named
// particle system and the random painters on turtles and umbrellas. See
// themes/README-integration.md for what the scene passes.
#pragma once
#include <string>
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Scene.h"
#include "themes/ThemeAssets.h"

namespace swell {

class GradientSky;
class Image;
class ParticleSystem;

namespace MatEditor {
class MaterialSelector;
}

struct ThemedParticles {
    std::string look;                 // the name under "particles" in PatternLooks.json
    ParticleSystem* system = nullptr;
};

// Raw pointers: read only while InstallThemes runs; components keep references.
struct ThemeTargets {
    // Objects dressed from the registry (scene objects or pool templates). Each needs a
    // renderer; one that already has a MaterialSetter keeps it (and its mode).
    ObjectVector<GameObject*> themed;   // all lists in object memory: a reload reuses the last build's
    GradientSky* sky = nullptr;                 // the camera's sky
    ObjectVector<Image*> progressLeft;           // progress-bar fill images
    ObjectVector<Image*> progressRight;          // progress-bar track images
    ObjectVector<ThemedParticles> particles;
    ObjectVector<GameObject*> turtles;           // MeshRenderer props given a random TurtlePaint
    ObjectVector<GameObject*> umbrellas;         // MeshRenderer props given a random canopy (slot 1)
};

MatEditor::MaterialSelector& InstallThemes(Scene& scene, const ThemeAssets& assets, const ThemeTargets& targets);
// Loads the assets from <assetsDir>/themes/ first.
MatEditor::MaterialSelector& InstallThemes(Scene& scene, const std::string& assetsDir, const ThemeTargets& targets);

}  // namespace swell
