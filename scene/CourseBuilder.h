// The course around the race, built into the level scene after the racers, the finish and
// the level controller, before the themes are installed:
//   tricks      each surfer's animator and `AnimatorEvent`, trick gates along the course
//   side waves  a ring of side-wave pieces for each racer
//   scenery     decoration strips on both sides, sharks that leap, a plane that flies over
//   tint        the opponent-tint trigger near the start
//   level end   the control trigger and the beach beyond the finish, the end-panel captions
// Objects it adds, by name: "Player1Model/Pivot" with "BoardHand" (and the rival's), "TrickGate<i>",
// "<racer>SideWaves" with "<racer>SideWave<i>", "DecorLeft"/"DecorRight" (generators and their
// pools of "Palm", "Turtle", "Umbrella"), the "EndSand" template, "SharkHolder<i>" with
// "Shark", "Plane", "OpponentTint", "Finish/ControlTrigger", "Beach", "BeachProps",
// "WinPanel/LevelCaption", "LosePanel/LevelCaption".
#pragma once

namespace swell {

class Scene;
struct ThemeTargets;

// Finds the level controller and the racers in `scene` (built but not yet created) and adds
// the course; themed objects go into `themes`.
void BuildCourse(Scene& scene, ThemeTargets& themes);

}  // namespace swell
