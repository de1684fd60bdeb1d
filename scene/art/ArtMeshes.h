// The game's meshes: the shapes its scenes are built from, the surfer, the board and the
// props whose parts wear different materials. Built once per process on first use and shared
// by every level, so a reload uploads nothing again and every object of one mesh stays in
// one batch per part. The data is never changed after it is built.
#pragma once
#include <memory>

#include "platform/render/Mesh.h"

namespace swell {

struct ArtMeshes {
    std::shared_ptr<Mesh> box, sphere, cylinder, cone, capsule, torus, plane;
    std::shared_ptr<Mesh> surfboard;   // nose at +x, 2 long, 0.55 wide
    // A surfer's body without the head (the scene adds its own), standing sideways on a board:
    // feet apart along x, arms out for balance. Feet at y = -1.05, neck top at y = 0.9.
    std::shared_ptr<Mesh> surfer;
    // A turtle in its root's unit space: part 0 the shell, part 1 the skin (head, flippers),
    // the slot order of a turtle paint.
    std::shared_ptr<Mesh> turtle;
    // An umbrella's canopy (a unit cone) in six panels: part 0 the even panels in the
    // authored canopy, part 1 the odd ones that the umbrella painter dresses.
    std::shared_ptr<Mesh> canopy;
};

const ArtMeshes& GetArtMeshes();

}  // namespace swell
