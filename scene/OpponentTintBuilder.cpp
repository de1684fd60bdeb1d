// The opponent-tint trigger just past the start line, across both lanes: the first racer
// through it fades the rival's wave to the player's wave colours, hides the rival's side
// waves and lets the rival, which waits a little raised on its wave in the menu, glide down
// to the sea. Racers reach it within the first second of play.
#include "content/EnemyMaterialColorChanger.h"
#include "platform/physics/Collider.h"
#include "platform/render/HeightStripRenderer.h"
#include "scene/CourseKit.h"

namespace swell {

namespace {
constexpr float kTriggerX = 7;           // past the riders' volumes at the start
constexpr float kRivalStartHeight = 2.5f;
constexpr float kFadesPerSecond = 1.5f;
}  // namespace

void BuildOpponentTint(CourseContext& c) {
    GameObject& tint = c.scene.CreateObject("OpponentTint");
    const float middle = (c.playerLaneZ + c.rivalLaneZ) * 0.5f;
    tint.transform.localPosition = {kTriggerX, 0, middle};
    auto& volume = tint.AddComponent<BoxCollider>();
    volume.size = {2, 160, std::abs(c.rivalLaneZ - c.playerLaneZ) + 16};
    volume.center = {0, 50, 0};
    auto& changer = tint.AddComponent<EnemyMaterialColorChanger>();
    changer.lerpSpeed = kFadesPerSecond;
    changer.enemyRoot = c.rival.root->transform;
    changer.enemyWave.emplace_back(c.rival.wave);
    changer.playerWaveExp = c.player.wave;
    for (Renderer* r : c.rival.sideWaves) changer.sideWaves.emplace_back(r);
    c.rival.root->transform.localPosition.y = kRivalStartHeight;
}

}  // namespace swell
