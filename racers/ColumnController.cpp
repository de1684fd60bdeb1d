/*
 * Passes the racer's wave height to the central column and, on lane 0, places obstacles and coin
 * arcs ahead of the character. OnUpdate decides whether content is still wanted; GenerateLine then
 * fills slots up to the horizon, and its counters persist so that no slot is filled twice.
 */
#include "racers/ColumnController.h"

#include <cmath>

#include "content/LevelCreator.h"
#include "content/LevelGenerationConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace swell {

void ColumnController::UpColumn(float height) {
    if (Column* c = CentralColumn.Get()) c->Up(height);
}

void ColumnController::OnUpdate() {
    if (Z != 0) return;
    Transform* character = _character.Get();
    Transform* finish = Finish.Get();
    if (!character || !finish) return;
    // With the finish at x 1000, placing goes on while the character is below x 500.
    if (character->position().x - finish->position().x < -GenerationRange) GenerateLine();
}

// Needs a valid _character, which OnUpdate has checked. Without a creator the slots still advance,
// but nothing is placed.
void ColumnController::GenerateLine() {
    Transform& character = *_character;
    swell::LevelCreator* creator = LevelCreator.Get();
    const float coinsHeight = LevelGeneration ? LevelGeneration->CoinsHeihgt : LevelGenerationConfig{}.CoinsHeihgt;
    while (character.position().x + GenerationRange > float(_nextColumnX)) {
        ++_nextColumnX;
        // The first pass fills every slot up to the horizon; later passes find work only once the
        // horizon has moved past the next slot.
        while (character.position().x + GenerationRange > float(_obstacleDistance)) {
            const float x = float(_obstacleDistance);
            int k = Random::Range(0, 3);
            // A coin slot leaves obstacleSpawn alone, so the obstacle and empty turns alternate
            // across it.
            if (k == 0) {
                float u = Random::Range(0.0f, 20.0f);
                if (creator) creator->CreateCoinRainbow(x, coinsHeight + u, 0);
            } else if (obstacleSpawn) {
                obstacleSpawn = false;
            } else {
                if (creator) creator->CreateObstacle(x);
                obstacleSpawn = true;
            }
            // A draw of 0.5 gives 40 * 1.5 = 60 units. The step is at least 40, so the loop always
            // ends.
            _obstacleDistance += int(std::trunc(_distanceToNextObstacle * (1 + Random::Range(0.0f, 1.0f))));
        }
    }
}

}  // namespace swell
