/*
 * Plays a racer's tricks and finish pose through its animator and eases two local poses, the model
 * node's and the board's. Begin fills an Easing and takes its first step; the StepEasings routine,
 * started in OnEnable, takes the later ones, one per frame. The two Easing records are the state
 * shared between the calls and the routine, so beginning one again simply overwrites it.
 */
#include "racers/AnimatorEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Animator.h"
#include "racers/Character.h"

namespace swell {

namespace {

constexpr float kEaseRate = 4;               // progress per second of frame time
constexpr float kNoTrickAfterHitSeconds = 1;
const Vector3 kBoardFinishPosition{-0.649f, 0.5f, 0.611f};
constexpr float kBoardFinishYawDegrees = 45;
constexpr float kFinishYawDegrees = 90;
constexpr float kFinishLift = 2;

}  // namespace

void AnimatorEvent::SetCharacter(Character* c) { chrct = c; }
void AnimatorEvent::SetAnimator(Animator* a) { animator = a; }
void AnimatorEvent::SetReqBoardParent(Transform* t) { reqBoardParent = t; }
void AnimatorEvent::SetBoard(Transform* t) { board = t; }
Transform* AnimatorEvent::ReqBoardParent() const { return reqBoardParent.Get(); }
Transform* AnimatorEvent::Board() const { return board.Get(); }

// Progress may pass 1, so the blend factor is clamped, and one further step writes the goal
// exactly and ends the easing. With dt 0.1 progress goes 0.4, 0.8, 1.2, and the fourth step
// finishes. A node that no longer exists ends the easing at once.
bool AnimatorEvent::Easing::Step(float dt) {
    Transform* n = node.Get();
    if (!n) {
        running = false;
        return false;
    }
    ++steps;
    if (progress < 1) {
        progress += kEaseRate * dt;
        const float t = Mathf::Clamp01(progress);
        n->SetLocalPosition(startPosition + (goalPosition - startPosition) * t);
        n->SetLocalRotation(Quaternion::Nlerp(startRotation, goalRotation, t));
        return true;
    }
    n->SetLocalPosition(goalPosition);
    n->SetLocalRotation(goalRotation);
    running = false;
    return false;
}

// The start pose is read from the node as it is now, so restarting halfway continues from there
// without a jump.
void AnimatorEvent::Begin(Easing& e, Transform& node, Vector3 goalPosition, Quaternion goalRotation) {
    e.node = node;
    e.startPosition = node.localPosition();
    e.startRotation = node.localRotation();
    e.goalPosition = goalPosition;
    e.goalRotation = goalRotation;
    e.progress = 0;
    e.steps = 0;
    e.running = true;
    // StepEasings skips an easing begun in the current frame; otherwise it could take two steps in
    // that frame.
    e.beganFrame = Time::FrameCount();
    e.Step(Time::DeltaTime());   // the first step at once
}

void AnimatorEvent::OnEnable() {
    // A nonzero handle means the routine still lives after a mere component disable; starting
    // another would step each easing twice per frame.
    if (!stepper_) stepper_ = StartRoutine(StepEasings());
}

void AnimatorEvent::OnDisable() {
    // Deactivating the object ends its routines; disabling only this component does not.
    if (!gameObject().activeInHierarchy()) stepper_ = 0;
}

Routine AnimatorEvent::StepEasings() {
    for (;;) {
        co_await WaitFrame{};
        const int64_t frame = Time::FrameCount();
        const float dt = Time::DeltaTime();
        if (routine.running && routine.beganFrame < frame) routine.Step(dt);
        if (boardRoutine_.running && boardRoutine_.beganFrame < frame) boardRoutine_.Step(dt);
    }
}

void AnimatorEvent::InvokeTrick() {
    // Before any hit the period is the clock itself, so tricks are also refused during the clock's
    // first second. Without a character there is no such wait.
    if (Character* c = chrct.Get(); c && c->ObstacleTimePeriod() < kNoTrickAfterHitSeconds) return;
    const int k = Random::Range(0, 3);
    if (Animator* a = animator.Get()) {
        // The index is set before the trigger, so it is already in place when the jump is
        // requested.
        a->SetInteger("Animation_Index", k);
        a->SetTrigger("IsJump");
    }
}

void AnimatorEvent::OnChangeBoardParent() {
    Transform* b = board.Get();
    Transform* parent = reqBoardParent.Get();
    if (b && parent && b->parent() != parent) b->SetParent(parent, true);
}

void AnimatorEvent::OnResetTransform() { LerpReset(); }

void AnimatorEvent::LerpReset() { Begin(routine, transform(), Vector3::Zero(), Quaternion::Identity()); }

void AnimatorEvent::LerpBoard() {
    Transform* b = board.Get();
    if (!b) return;
    // The goal is local to the parent, so the board must change parent before Begin records its
    // local start pose.
    OnChangeBoardParent();
    Begin(boardRoutine_, *b, kBoardFinishPosition, Quaternion::Euler(0, kBoardFinishYawDegrees, 0));
}

void AnimatorEvent::InvokeFinish() {
    // Done ahead of the turn and lift below; the repeat inside LerpBoard then finds the parent
    // already set and changes nothing.
    OnChangeBoardParent();
    SetEnabled(false);
    routine.running = false;   // a rest-pose easing would undo the finish pose
    Animator* a = animator.Get();
    if (a) {
        Transform& node = a->transform();
        node.SetRotation(Quaternion::Euler(0, kFinishYawDegrees, 0));
        node.SetPosition(node.position() + Vector3{0, kFinishLift, 0});
        a->SetTrigger("Finish");
    }
    LerpBoard();
}

void AnimatorEvent::OnAnimationEvent(std::string_view function) {
    if (function == "OnChangeBoardParent") OnChangeBoardParent();
    else if (function == "OnResetTransform") OnResetTransform();
}

}  // namespace swell
