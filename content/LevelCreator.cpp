/*
 * Places pooled copies along the course: each method asks a pool for a copy and then sets its
 * position, because a reused copy comes back where it last stood. CreateObstacle and
 * CreateCoinRainbow enforce the safe zone themselves; CreateCoin and PlaceColumn do not, so their
 * direct callers must.
 */
#include "content/LevelCreator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace swell {
namespace {
constexpr int kObstacleAttempts = 10;
constexpr float kMaxObstacleHeight = 36;
constexpr float kBothWavesZ = 10;
constexpr float kFirstLaneZ = -1;
constexpr float kSecondCoinZ = 20;
}  // namespace

void LevelCreator::CreateObstacle(float positionX) {
    if (positionX < safeZone) return;
    if (ObstacleTemplate.empty()) {
        Log::Error("LevelCreator has no obstacle pools: no obstacle placed", &gameObject());
        return;
    }
    // A refusal costs one attempt, and both height and pool are drawn afresh: a pool serving 0 to
    // 12 refuses a draw of 20. After ten refusals nothing is placed.
    for (int attempt = 0; attempt < kObstacleAttempts; ++attempt) {
        const float height = Random::Range(0.0f, kMaxObstacleHeight);
        const int index = Random::Range(0, int(ObstacleTemplate.size()));
        Pool* pool = ObstacleTemplate[size_t(index)].Get();
        if (!pool) continue;   // a pool gone with its object refuses like a wrong height
        GameObject* obj = nullptr;
        if (!pool->GetObject(height, obj)) continue;
        // The request was accepted without a copy, as by a switched-off pool, so the spot stays
        // empty instead of being drawn again.
        if (!obj) return;
        if (pool->IsBothWaves()) {
            obj->transform.SetPosition({positionX, height, kBothWavesZ});
            return;
        }
        obj->transform.SetPosition({positionX, height, kFirstLaneZ});
        GameObject* second = nullptr;
        // The same height was just accepted, so both lanes match.
        if (pool->GetObject(height, second) && second)
            second->transform.SetPosition({positionX, height, secondWaveZOffset});
        return;
    }
}

void LevelCreator::CreateCoinRainbow(float positionX, float positionY, int positionZ) {
    if (positionX < safeZone) return;
    CreateCoin(positionX, positionY, positionZ);
    CreateCoin(positionX, positionY, int(kSecondCoinZ));
}

void LevelCreator::CreateCoin(float positionX, float positionY, int positionZ) {
    Pool* pool = CoinTemplate.Get();
    GameObject* obj = nullptr;
    // Height 0 only has to pass the pool's range; positionY sets the real height.
    if (!pool || !pool->GetObject(0, obj) || !obj) return;
    obj->transform.SetPosition({positionX, positionY, float(positionZ)});
}

GameObject* LevelCreator::PlaceColumn(float x, int z) {
    Pool* pool = ColumnTemplate.Get();
    GameObject* obj = nullptr;
    if (!pool || !pool->GetObject(0, obj) || !obj) return nullptr;
    Vector3 p = obj->transform.position();
    obj->transform.SetPosition({x, p.y, float(z)});
    return obj;
}

}  // namespace swell
