// Foam streaks on the sea. They stay put in the world, so they stream past the surfers and
// show the speed; a streak that falls `behindDistance` behind the followed node moves
// `loopLength` ahead, so the same few streaks cover the whole course. A streak close under the
// camera would fill the bottom of the view as one big oval, so streaks within `clearRadius` of
// the camera (along the water) are hidden. Allocation free.
#pragma once
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class Transform;

class SeaFoam final : public Behaviour<SeaFoam> {
public:
    Ref<Transform> target;              // authoring: the node the foam keeps around (the player)
    ObjectVector<Ref<Transform>> streaks;   // authoring: the foam pieces, anywhere in the loop
    float behindDistance = 90;          // world units behind the target before a streak moves on
    float loopLength = 600;             // world units from the last streak back to the first
    Ref<Transform> camera;              // authoring: the view the near streaks would crowd
    float clearRadius = 36;             // world units along the water around the camera

    void OnLateUpdate() override;
};

}  // namespace swell
