// The opponent-tint trigger just past the start line, across both lanes: the first racer
// through it fades the rival's wave to the player's wave colours, hides the rival's side
// waves and brings the rival's root to height 0 (where it already rides: a root raised at the
// start would stay raised in its wave, whose columns keep the height they started at).
// Racers reach it within the first second of play.
#include "content/EnemyMaterialColorChanger.h"
#include "platform/physics/Collider.h"
#include "platform/render/HeightStripRenderer.h"
#include "scene/CourseKit.h"

namespace swell {

namespace {
constexpr float kTriggerX = 7;           // past the riders' volumes at the start
constexpr float kFadesPerSecond = 1.5f;
}  // namespace

void BuildOpponentTint(CourseContext& c) {
    GameObject& tint = c.scene.CreateObject("OpponentTint");
    const float middle = (c.playerLaneZ + c.rivalLaneZ) * 0.5f;
    tint.transform.SetLocalPosition({kTriggerX, 0, middle});
    auto& volume = tint.AddComponent<BoxCollider>();
    volume.SetSize({2, 160, std::abs(c.rivalLaneZ - c.playerLaneZ) + 16});
    volume.SetCenter({0, 50, 0});
    auto& changer = tint.AddComponent<EnemyMaterialColorChanger>();
    changer.lerpSpeed = kFadesPerSecond;
    changer.enemyRoot = c.rival.root->transform;
    changer.enemyWave.emplace_back(c.rival.wave);
    changer.playerWaveExp = c.player.wave;
    for (Renderer* r : c.rival.sideWaves) changer.sideWaves.emplace_back(r);
}

}  // namespace swell
