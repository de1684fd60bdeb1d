// Shared by the course builders (scene/CourseBuilder.h): what each of them is given.
#pragma once
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "scene/SceneKit.h"

namespace swell {

class HeightStripRenderer;
class LevelController;
class PlayerController;
class Renderer;
struct ThemeTargets;

// One racer's parts, found from the level controller.
struct RacerRig {
    GameObject* root = nullptr;        // the racer's object ("Player1", "Rival"), moves along x
    PlayerController* racer = nullptr;
    GameObject* rider = nullptr;       // carries the trigger volume ("Player"), rides the wave
    GameObject* model = nullptr;       // the rider's first child
    HeightStripRenderer* wave = nullptr;
    ObjectVector<Renderer*> sideWaves;  // filled by the side-wave builder
};

struct CourseContext {
    Scene& scene;
    LevelController& level;
    ThemeTargets& themes;
    GameObject& finish;
    RacerRig player, rival;
    float playerLaneZ = 0, rivalLaneZ = 20;
    PrimitiveMeshes mesh;
};

void BuildTricks(CourseContext& c);
void BuildSideWaves(CourseContext& c);
void BuildScenery(CourseContext& c);
void BuildOpponentTint(CourseContext& c);
void BuildLevelEnd(CourseContext& c);

}  // namespace swell
