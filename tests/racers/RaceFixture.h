// A small race scene for the racer tests: a level controller, the input, the human racer
// "Player1" and one computer racer, each with its column strip and a rider that carries the
// racer's trigger volume on top of the central column, a level creator with one obstacle pool
// and one coin-arc pool, a cleaner kept behind the player, and the follow camera.
// Built as build index 0 and loaded on the first Step.
#pragma once
#include <memory>

#include "content/LevelCreator.h"
#include "content/LevelGenerationConfig.h"
#include "content/Pool.h"
#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "race/LevelController.h"
#include "racers/AiController.h"
#include "racers/CameraController.h"
#include "racers/Character.h"
#include "racers/ColumnStrip.h"
#include "racers/HumanController.h"
#include "racers/InputController.h"

namespace swell::test {

struct RaceOptions {
    uint64_t seed = 1;
    float finishX = 3000;           // the level controller places it from the config; this overrides
    bool withAi = true;
    bool withContent = true;        // the human strip places content through the level creator
    int humanLane = 0;              // `Z` of the human's strip
    Vector2 obstacleBand{0, 36};    // heightRange of the one obstacle pool
    Vector3 cameraStart{-20, 14, -30};
    PhysicsParametersConfig physics;
};

// Resets the process-wide state the race touches; every fixture calls it first.
void ResetRaceStatics(uint64_t seed);

class RaceScene {
public:
    explicit RaceScene(const RaceOptions& options = {});
    ~RaceScene();

    // Loads the scene and runs its first frame.
    void Begin();
    void StartLevel() { level->StartLevel(); }
    void Run(int frames) { loop.Run(frames); }
    void RunFor(float seconds) { loop.RunFor(seconds); }
    void Hold(bool held) { loop.SetPointer(held); }

    // Begin, start the level, climb for `seconds` and let go.
    void StartAndClimb(float seconds);
    // Steps frames until `pred` holds (at most `maxFrames`); returns the frames stepped.
    template <class Pred>
    int StepUntil(Pred pred, int maxFrames) {
        int frames = 0;
        while (!pred() && frames < maxFrames) {
            loop.Step();
            ++frames;
        }
        return frames;
    }

    float PlayerX() const;
    float AiX() const;
    // World y of the human's rider (what the player sees of the surfer's height).
    float PlayerRideY() const;

    // Places an obstacle copy from the obstacle pool at a world position.
    GameObject& PlaceObstacle(Vector3 at);
    // Places a new three-coin arc (coins 3 apart along x) at a world position.
    GameObject& PlaceCoinArc(Vector3 at);

    RaceOptions options;
    KeyValueStore store;
    MemoryLogSink logs;
    // The runtime last: what the components write into must outlive it.
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<HeadlessLoop> loopPtr;
    HeadlessLoop& loop;

    Ref<LevelController> level;
    Ref<InputController> input;
    Ref<HumanController> human;
    Ref<AiController> ai;
    Ref<Character> humanCharacter, aiCharacter;
    Ref<Transform> humanRider, aiRider;
    ColumnStrip humanStrip, aiStrip;
    Ref<LevelCreator> creator;
    Ref<Pool> obstaclePool, coinPool;
    Ref<GameObject> cleaner, humanCrown, aiCrown;
    Ref<CameraController> camera;
    Ref<ParticleSystem> coinSparkle;   // template of the pick-up effect
    std::shared_ptr<LevelGenerationConfig> generation;
    std::shared_ptr<PhysicsParametersConfig> physics;

private:
    void Build(Scene& scene);
    GameObject& BuildRacer(Scene& scene, const char* name, float z, int lane, bool isHuman);
};

}  // namespace swell::test
