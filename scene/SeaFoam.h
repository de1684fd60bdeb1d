// Foam streaks on the sea. They stay put in the world, so they stream past the surfers and
// show the speed; a streak that falls `behindDistance` behind the followed node moves
// `loopLength` ahead, so the same few streaks cover the whole course. Allocation free.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class Transform;

class SeaFoam final : public Behaviour<SeaFoam> {
public:
    Ref<Transform> target;              // authoring: the node the foam keeps around (the player)
    std::vector<Ref<Transform>> streaks;   // authoring: the foam pieces, anywhere in the loop
    float behindDistance = 90;          // world units behind the target before a streak moves on
    float loopLength = 600;             // world units from the last streak back to the first

    void OnLateUpdate() override;
};

}  // namespace swell
