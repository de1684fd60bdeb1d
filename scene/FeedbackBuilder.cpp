/*
 * Adds the player's feedback components and connects them to the parts given. Only the root and
 * the rider are required; other missing parts leave their references unset. The hit feedback and
 * the speed trail need no canvas and come first, the near-miss cue and the coin flight follow only
 * when there is one.
 */
#include "scene/FeedbackBuilder.h"

#include "content/LevelCreator.h"
#include "feedback/CoinFlight.h"
#include "feedback/HitFeedback.h"
#include "feedback/NearMissCue.h"
#include "feedback/SpeedTrail.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "racers/CameraController.h"
#include "racers/Character.h"
#include "racers/PlayerController.h"
#include "scene/SceneKit.h"

namespace swell {

void BuildPlayerFeedback(Scene& scene, const PlayerFeedbackParts& p) {
    if (!p.root || !p.rider) return;
    auto* character = p.root->GetComponent<Character>();

    auto& hit = p.root->AddComponent<HitFeedback>();
    hit.character = character;
    if (p.follow) hit.camera = *p.follow;
    // The model comes from the character, so without one both references stay empty.
    if (character) hit.model = character->Model;

    // Spray off the tail of the board, thin and short-lived at cruising speed, long at full.
    GameObject& trailObj = scene.CreateObject("SpeedTrail", p.rider);
    // Local to the rider, so the emitter moves with it, 2.2 units behind its origin.
    trailObj.transform.SetLocalPosition({-2.2f, 0.3f, 0});
    trailObj.transform.SetLocalEulerAngles({0, 0, 70});   // streams back along -x
    auto& trail = trailObj.AddComponent<ParticleSystem>();
    // The system starts with no steady emission of its own; SpeedTrail below receives it along
    // with the racer.
    trail.rateOverTime = 0;
    trail.startSpeed = 9;
    trail.spreadDegrees = 12;
    trail.maxParticles = 96;
    trail.startColor = Color(1, 1, 1, 0.8f);
    auto& speed = p.root->AddComponent<SpeedTrail>();
    if (p.racer) speed.racer = *p.racer;
    speed.trail = trail;

    // The hit feedback and the trail stay in place when this returns early.
    if (!p.canvas) return;
    auto& near = p.root->AddComponent<NearMissCue>();
    near.rider = p.rider->GetComponent<BoxCollider>();
    near.character = character;
    if (p.creator) near.creator = *p.creator;
    Text& cue = AddUiText(scene, *p.canvas, "NearMissCue", At(0.5f, 0, 0, 330, 420, 90), "CLOSE!", 72,
                          Color::Hex(0x7CFFB2));
    near.cue = cue;

    auto& flight = p.canvas->AddComponent<CoinFlight>();
    flight.canvas = p.canvas->GetComponent<Canvas>();
    if (p.camera) flight.camera = *p.camera;
    if (p.coinCounter) flight.target = p.coinCounter->GetComponent<RectTransform>();
    // The eight coin images are made here, while the scene is built, and handed over as
    // RectTransforms.
    for (int i = 0; i < 8; ++i)
        flight.sprites.push_back(
            AddUiImage(scene, *p.canvas, "FlyingCoin", At(0, 0, 0, 0, 64, 64), Color::Hex(0xFFB400), UiArt::Coin)
                .GetComponent<RectTransform>());
}

}  // namespace swell
