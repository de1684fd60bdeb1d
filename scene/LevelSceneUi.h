// The level's interface on a 720x1280 portrait canvas, wired into the level controller:
// menu with the level text and the start control, progress bar with both level numbers,
// coin counter, and the win and lose panels with their buttons.
#pragma once

namespace swell {

class LevelController;
class Scene;

void BuildLevelUi(Scene& scene, LevelController& controller);

}  // namespace swell
