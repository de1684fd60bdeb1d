// Tricks: each surfer model gets its animator (the controller of assets/animations.json) and
// its `AnimatorEvent`; trick gates stand across both lanes along the course.
//
// The model is rearranged for the clips: its parts go under a "Pivot" node at the surfer's
// centre, so spins and flips turn about the middle of the body; the model node itself only
// lifts (the jump); the board belongs under a hand on the pivot; the crown moves under the model. The
// racer's climb and descent poses turn the rider instead of the model, so they never undo
// the finish pose (the racer goes on setting its pose every frame after the finish).
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "racers/AnimatorEvent.h"
#include "racers/Character.h"
#include "racers/InvokeTricksTrigger.h"
#include "racers/PlayerController.h"
#include "scene/AnimationAssets.h"
#include "scene/CourseKit.h"

namespace swell {

namespace {

constexpr float kPivotHeight = 2.7f;   // the surfer's centre above the model node (its feet)
const Vector3 kBoardHandPosition{-2.2f, -0.4f, 0};   // from the pivot: beside the surfer
// Trick gates: from this x, every so far, never beyond the shortest course.
constexpr float kFirstGateX = 320;
constexpr float kGateSpacing = 430;
constexpr float kLastGateX = 3150;

void RigModel(CourseContext& c, RacerRig& r) {
    GameObject& model = *r.model;
    GameObject& pivot = c.scene.CreateObject("Pivot", &model);
    pivot.transform.SetLocalPosition({0, kPivotHeight, 0});
    // Every part the builder gave the model moves under the pivot, keeping its pose.
    ObjectVector<Transform*> parts;   // object memory: a reload rigs in the last level's blocks
    for (Transform* t : model.transform.children())
        if (t != &pivot.transform) parts.push_back(t);
    for (Transform* t : parts) t->SetParent(&pivot.transform, true);
    // The board belongs to a hand beside the surfer, turned so that the board's finish pose
    // (flat at 45 degrees in its parent's frame) stands it on its tail at the surfer's side.
    GameObject& hand = c.scene.CreateObject("BoardHand", &pivot);
    hand.transform.SetLocalPosition(kBoardHandPosition);
    hand.transform.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Transform* board = pivot.transform.Find("Board");
    if (board) board->SetParent(&hand.transform, true);
    else Log::Error("course: " + model.name + " has no \"Board\": the board stays put", &model);
    // The crown rides over the head: it follows the jumps and the lift of the finish pose.
    if (GameObject* crown = r.racer->Crown.Get()) crown->transform.SetParent(&model.transform, true);

    auto& animator = model.AddComponent<Animator>();
    animator.controller = SurferAnimations();
    auto& tricks = model.AddComponent<AnimatorEvent>();
    tricks.SetCharacter(r.root->GetComponent<Character>());
    tricks.SetAnimator(&animator);
    tricks.SetReqBoardParent(&hand.transform);
    tricks.SetBoard(board);
    r.racer->_anim = animator;
    r.racer->model = r.rider->transform;
}

// An inflatable ring half out of the water over each lane, the racers ride through its arch;
// one volume spans both lanes at every height.
void BuildGate(CourseContext& c, int index, float x, const MaterialPtr& ring) {
    GameObject& gate = c.scene.CreateObject("TrickGate" + std::to_string(index));
    const float middle = (c.playerLaneZ + c.rivalLaneZ) * 0.5f;
    const float span = std::abs(c.rivalLaneZ - c.playerLaneZ) + 12;
    gate.transform.SetLocalPosition({x, 0, middle});
    auto& volume = gate.AddComponent<BoxCollider>();
    volume.SetSize({3, 120, span});
    volume.SetCenter({0, 40, 0});
    gate.AddComponent<InvokeTricksTrigger>();
    for (float laneZ : {c.playerLaneZ, c.rivalLaneZ}) {
        const float z = laneZ - middle;
        AddVisual(c.scene, &gate, {.name = "Ring", .mesh = c.mesh.torus, .material = ring,
                                   .position = {0, 1, z}, .scale = {13, 5, 13}, .eulerDegrees = {0, 0, 90}});
    }
}

}  // namespace

void BuildTricks(CourseContext& c) {
    RigModel(c, c.player);
    RigModel(c, c.rival);
    const MaterialPtr ring = Toon("TrickRing", Color::Hex(0xFF5FA2), 0.7f);
    int i = 0;
    for (float x = kFirstGateX; x <= kLastGateX; x += kGateSpacing) BuildGate(c, i++, x, ring);
}

}  // namespace swell
