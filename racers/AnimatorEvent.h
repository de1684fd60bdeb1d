// On a racer's model node (the first child of the node that carries the racer's trigger
// volume): tricks, the board and the finish pose, through the model's animator.
// - `InvokeTrick`: a random trick of three ("Animation_Index" 0..2, then the trigger
//   "IsJump"), unless the racer hit an obstacle less than 1 s ago (scaled clock).
// - Animation events from the trick clips: `OnChangeBoardParent` puts the board back under
//   `reqBoardParent` (keeping its world pose); `OnResetTransform` eases the model node back to
//   its rest pose (local position 0, no rotation).
// - `InvokeFinish` (the beach): board under its parent, this component disabled, the
//   animator's node turned to 90 degrees about world y and lifted by 2, the trigger "Finish",
//   and the board eased to its finish pose. A rest-pose easing still running is stopped, so
//   it does not undo the finish pose.
// Easings move 4 units of progress per second of frame time, one step per frame with the
// first step at once (about a quarter of a second), then set the goal exactly.
//
// The two easings (`LerpReset`, `LerpBoard`) are stepped by one routine that this component
// starts when it is enabled and that lives as long as its object is active (a disabled
// component's routines go on, so the board still eases after the finish). Restarting an
// easing reuses its state: tricks allocate nothing. An easing begun in a frame takes its next
// step in the next frame, as a routine started then would.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace swell {

class Animator;
class Character;
class Transform;

class AnimatorEvent final : public Behaviour<AnimatorEvent> {
public:
    // One easing of a node's local pose toward a goal.
    struct Easing {
        Ref<Transform> node;
        Vector3 startPosition, goalPosition;
        Quaternion startRotation, goalRotation;
        float progress = 0;
        bool running = false;
        int64_t beganFrame = -1;
        int steps = 0;   // steps taken so far, the final exact one included

        bool Step(float dt);   // false once it has ended
    };

    AnimatorEvent() = default;
    // A copy starts its own stepping routine when it is enabled.
    AnimatorEvent(const AnimatorEvent& o)
        : Behaviour(o), chrct(o.chrct), animator(o.animator), reqBoardParent(o.reqBoardParent), board(o.board) {}

    // Authoring.
    void SetCharacter(Character* c);
    void SetAnimator(Animator* a);
    void SetReqBoardParent(Transform* t);
    void SetBoard(Transform* t);
    Transform* ReqBoardParent() const;
    Transform* Board() const;

    void InvokeTrick();
    void OnChangeBoardParent();
    void OnResetTransform();
    void InvokeFinish();

    // The rest-pose and board easings, for tests and the debug view.
    const Easing& RestEasing() const { return routine; }
    const Easing& BoardEasing() const { return boardRoutine_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnAnimationEvent(std::string_view function) override;

private:
    void LerpReset();
    void LerpBoard();
    void Begin(Easing& e, Transform& node, Vector3 goalPosition, Quaternion goalRotation);
    Routine StepEasings();

    Ref<Character> chrct;
    Ref<Animator> animator;
    Ref<Transform> reqBoardParent;
    Ref<Transform> board;
    Easing routine;          // the rest-pose easing (LerpReset)
    Easing boardRoutine_;    // the board's finish easing (LerpBoard)
    RoutineHandle stepper_ = 0;
};

}  // namespace swell
