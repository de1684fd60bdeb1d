// Fills one decoration strip of the course with objects drawn at random from pools, staying
// `GenerationRange` ahead of the player: one object per run, a run at creation and then every
// 0.02 s of the scaled clock (at most 50 objects per second, so a long strip fills over many
// frames). Objects are spaced `DeltaX` to `DeltaX` * (1 + `RandomRate`) apart along x,
// shifted across the course by a random z in [`minRandomZ`, `maxRandomZ`] (none when
// `maxRandomZ` is 0) and raised by `yOffset`, on top of where the copy stands when it is
// handed out (a reused copy keeps the offsets it had).
// - At the finish: the object that reaches `Finish`.x - `DeltaX` is the last one; the closing
//   piece `endSand` is placed once beside it, and generation stops for good.
// - Thinning: an "Umbrella" below z 0, or an object near a copy of its pool that waits for
//   reuse (squared distance up to `voidRadius`), is taken out of its pool and destroyed; one
//   placed beyond the finish is destroyed. The spacing advances all the same.
// The closing piece is cloned when the generator is created and kept hidden until the finish
// is reached, so reaching it allocates nothing in the middle of a race.
#pragma once
#include <vector>

#include "content/Pool.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class GameObject;
class Transform;

class DynamicObjectGenerator final : public Behaviour<DynamicObjectGenerator> {
public:
    // Authoring.
    Ref<Transform> Player;            // kept ahead of
    Ref<Transform> Finish;            // may be absent: the strip never ends
    bool generate = true;             // runtime: false once the finish was reached
    float DeltaX = 20;                // base spacing along x
    float GenerationRange = 300;      // how far ahead of the player objects are placed
    float RandomRate = 0;             // spread of the spacing; below 0.001 none
    float minRandomZ = 0;
    float maxRandomZ = 0;             // 0: no shift across the course
    float yOffset = 0;
    ObjectVector<Ref<Pool>> Template;  // one drawn at random per object
    Ref<GameObject> endSand;          // the closing piece; may be absent
    float voidRadius = 10;            // for the pool's nearness test (a squared distance)
    float currentX = 0;               // runtime: x of the next object

    // Places at most one object.
    void Generate();

    // The closing piece once placed (none before).
    GameObject* ClosingPiece() const;

    void OnCreate() override;

private:
    Ref<GameObject> endSandCopy_;     // cloned at creation, shown at the finish
    bool endSandPlaced_ = false;
};

}  // namespace swell
