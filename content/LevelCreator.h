// Turns "put something at x" into placed objects from the pools: an obstacle at a random
// height in both wave lanes, or a coin arc in both lanes. Nothing is placed below `safeZone`,
// so the start of every level is clear.
// Lanes across the course (z): a single-lane obstacle goes to z = -1 and z = `secondWaveZOffset`,
// an obstacle spanning both waves to z = 10, coin arcs to the caller's z and z = 20.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "content/Pool.h"
#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class GameObject;
struct LevelGenerationConfig;

class LevelCreator final : public Behaviour<LevelCreator> {
public:
    // Authoring.
    std::shared_ptr<const LevelGenerationConfig> LevelGeneration;   // not read here
    float safeZone = 100;           // no content below this x
    float secondWaveZOffset = 6;    // z of the second copy of a single-lane obstacle
    Ref<Pool> ColumnTemplate;       // pool of wave columns, for `CreateColumn`
    ObjectVector<Ref<Pool>> ObstacleTemplate;   // one drawn at random per attempt
    Ref<Pool> CoinTemplate;         // pool of coin arcs

    // One obstacle (one or two copies) at x, after up to 10 random height/pool draws.
    void CreateObstacle(float positionX);
    // Coin arcs at (x, y, z) and (x, y, 20).
    void CreateCoinRainbow(float positionX, float positionY, int positionZ);
    void CreateCoin(float positionX, float positionY, int positionZ);
    // A column object from `ColumnTemplate` at (x, its height, z); nullptr when the pool
    // gives none. `CreateColumn` (racers/Column.h) links it behind the last column of lane z.
    GameObject* PlaceColumn(float x, int z);
    // The last column object linked into lane z; none before the first.
    Ref<GameObject>& LastColumn(int z) { return _lastColumn[z]; }

private:
    std::map<int, Ref<GameObject>> _lastColumn;
};

}  // namespace swell
