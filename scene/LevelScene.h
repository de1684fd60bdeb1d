// The authored level scene (build index 0): every level, new or retried, is played in it and
// it is reloaded in place. Built from the data assets of CurrentLevelAssets().
//
// What it holds, by object name:
//   "Global"          persistent object: GlobalObject, TelemetryManager (the analytics registry)
//   "LevelController" the level controller; "Input" the input component
//   "Player1"         the player's racer (lane playerLaneZ) with its strip "Player1Columns" (Z 0,
//                     places the content) and its rider "Player1Rider" (trigger volume, model)
//   "Rival"           the computer racer (lane rivalLaneZ), strip Z 1, rider "RivalRider"
//   "LevelCreator"    with one pool per obstacle kind and the coin-arc pool
//   "Cleaner"         kept behind the player; returns passed copies to their pools
//   "Finish"          the finish line (x placed by the level controller), "FinishConfetti"
//   "Main Camera"     camera with the follow component; "Sea" the water around the strips,
//                     "SeaFoam" the foam streaks streaming past on it
//   "Canvas"          the interface: "MenuPanel", "StartButton", "ProgressBar", "CoinCounter",
//                     "WinPanel" ("ContinueButton", "X5Button"), "LosePanel" ("RetryButton")
#pragma once

namespace swell {

class Scene;

constexpr int kLevelSceneBuildIndex = 0;

void BuildLevelScene(Scene& scene);
// Registers the builder under kLevelSceneBuildIndex.
void RegisterLevelScene(Scene& scene);

}  // namespace swell
