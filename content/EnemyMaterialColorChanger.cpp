/*
 * Reacts to the player entering the trigger by giving the enemy wave one shared material copy,
 * switching off the side waves' renderers and starting two frame-by-frame routines. One blends the
 * copy's two colours towards those of the player's wave material, the other brings the enemy root
 * to y 0. Both add frame time times lerpSpeed to a running delta, so a lerpSpeed of 2 takes about
 * half a second, and write the exact target after the loop.
 */
#include "content/EnemyMaterialColorChanger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace swell {

namespace {

Color Toward(Color current, Color target, float f) {
    return {current.r + (target.r - current.r) * f, current.g + (target.g - current.g) * f,
            current.b + (target.b - current.b) * f, current.a + (target.a - current.a) * f};
}

Renderer* FirstEnemyWave(const ObjectVector<Ref<Renderer>>& list) {
    return list.empty() ? nullptr : list.front().Get();
}

}  // namespace

void EnemyMaterialColorChanger::OnTriggerEnter(Collider& other) {
    // Later entries stop here, so a second pair of routines never competes with the first.
    if (issTriggered || !other.gameObject().CompareTag("Player")) return;
    issTriggered = true;
    ChangeMaterial();
    StartRoutine(StartLerpPosition());
}

void EnemyMaterialColorChanger::ChangeMaterial() {
    Renderer* first = FirstEnemyWave(enemyWave);
    MaterialPtr source = first ? first->sharedMaterial() : nullptr;
    if (source) {
        MaterialPtr copy = CopyMaterial(source);
        for (const Ref<Renderer>& r : enemyWave)
            if (Renderer* renderer = r.Get()) renderer->SetSharedMaterial(copy);
        // Started only once the copy is assigned, because the routine recolours whatever material
        // the first renderer holds.
        StartRoutine(StartLerpMaterialColor());
    }
    for (const Ref<Renderer>& r : sideWaves)
        if (Renderer* renderer = r.Get()) renderer->SetEnabled(false);
}

void EnemyMaterialColorChanger::ChangeYPosOffset() { StartRoutine(StartLerpPosition()); }

Routine EnemyMaterialColorChanger::StartLerpMaterialColor() {
    Renderer* player = playerWaveExp.Get();
    Renderer* first = FirstEnemyWave(enemyWave);
    MaterialPtr target = player ? player->sharedMaterial() : nullptr;
    MaterialPtr tgMat = first ? first->sharedMaterial() : nullptr;
    if (!target || !tgMat) co_return;
    const Color tgColor = target->GetColor(_material_color);
    const Color tgColorShadow = target->GetColor(_material_color_shadow);
    Color curColor = tgMat->GetColor(_material_color);
    Color curColorShadow = tgMat->GetColor(_material_color_shadow);
    float delta = 0;
    do {
        delta += Time::DeltaTime() * lerpSpeed;
        const float f = Mathf::Clamp01(delta);
        // Each step starts from the colour already reached, so the blend outruns a linear one:
        // after f 0.25 and then 0.5, 0.375 of the difference is left, not 0.5.
        curColor = Toward(curColor, tgColor, f);
        curColorShadow = Toward(curColorShadow, tgColorShadow, f);
        tgMat->SetColor(_material_color, curColor);
        tgMat->SetColor(_material_color_shadow, curColorShadow);
        co_await WaitFrame{};
    } while (delta < 1);
    tgMat->SetColor(_material_color, tgColor);
    tgMat->SetColor(_material_color_shadow, tgColorShadow);
}

Routine EnemyMaterialColorChanger::StartLerpPosition() {
    Transform* root = enemyRoot.Get();
    if (!root) co_return;
    const float initialPosY = root->position().y;
    const int targetPosY = 0;
    float delta = 0;
    do {
        delta += Time::DeltaTime() * lerpSpeed;
        const float f = Mathf::Clamp01(delta);
        // Looked up again after every wait, since the root may be destroyed while the routine is
        // suspended.
        root = enemyRoot.Get();
        if (!root) co_return;
        Vector3 p = root->position();
        // Measured from the fixed starting height, so this move is linear: from y 4, f 0.25 gives
        // 3. x and z keep their current values.
        p.y = initialPosY + (float(targetPosY) - initialPosY) * f;
        root->SetPosition(p);
        co_await WaitFrame{};
    } while (delta < 1);
    if ((root = enemyRoot.Get())) {
        Vector3 p = root->position();
        p.y = float(targetPosY);
        root->SetPosition(p);
    }
}

}  // namespace swell
