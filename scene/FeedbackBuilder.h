// The player's feedback on the level scene: the hit jolt and flash, the close-pass cue, the
// speed trail off the board and the coins flying to the race's counter.
#pragma once

namespace swell {

class Camera;
class CameraController;
class GameObject;
class LevelCreator;
class PlayerController;
class Scene;

struct PlayerFeedbackParts {
    GameObject* root = nullptr;        // the player's racer object (its contact handler)
    GameObject* rider = nullptr;       // carries the trigger volume and the model
    PlayerController* racer = nullptr;
    CameraController* follow = nullptr;
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    GameObject* coinCounter = nullptr;
    LevelCreator* creator = nullptr;
};

void BuildPlayerFeedback(Scene& scene, const PlayerFeedbackParts& parts);

}  // namespace swell
