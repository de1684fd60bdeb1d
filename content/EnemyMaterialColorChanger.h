// Changes the opponent's wave once, the first time a racer (tagged "Player") enters its
// trigger volume: the renderers of `enemyWave` get one shared copy of the first one's
// material, whose "_Color" and "_SColor" fade to those of `playerWaveExp`'s material; the
// renderers of `sideWaves` are switched off; and `enemyRoot` glides to height 0. Both fades
// advance `lerpSpeed` per second of frame time, step once per frame with the first step in
// the trigger's frame, and end exactly on their targets. The copied material, and every other
// user of it, keeps its colours.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace swell {

class Renderer;
class Transform;

class EnemyMaterialColorChanger final : public Behaviour<EnemyMaterialColorChanger> {
public:
    static constexpr const char* _material_color = "_Color";
    static constexpr const char* _material_color_shadow = "_SColor";

    // Authoring.
    float lerpSpeed = 1;                    // progress per second of both fades
    Ref<Transform> enemyRoot;               // moved to height 0
    ObjectVector<Ref<Renderer>> enemyWave;   // the first one's material is copied
    Ref<Renderer> playerWaveExp;            // gives the target colours
    ObjectVector<Ref<Renderer>> sideWaves;   // hidden by the change
    bool issTriggered = false;              // runtime

    void ChangeMaterial();
    void ChangeYPosOffset();

    void OnTriggerEnter(Collider& other) override;

private:
    Routine StartLerpMaterialColor();
    Routine StartLerpPosition();
};

}  // namespace swell
