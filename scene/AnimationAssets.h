// The surfers' animation controller, read from assets/animations.json: declared parameters,
// states with keyframed clips and events, and transitions (see the file itself for the
// trick and finish clips). A missing or malformed file is one error line naming it; the
// surfers then use a skeleton controller with the same states, transitions and events but no
// motion, so tricks and the finish still run their logic.
#pragma once
#include <memory>
#include <string>

#include "platform/render/Animator.h"

namespace swell {

// The controller every surfer model uses: loaded from AssetDirectory() on first use (and again
// when that folder has changed).
std::shared_ptr<const AnimatorController> SurferAnimations();
// Replaces what SurferAnimations gives (tests); nullptr loads the file again on next use.
void UseSurferAnimations(std::shared_ptr<const AnimatorController> controller);

// Parses a controller from JSON text, `origin` naming it in error lines; the skeleton on error.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const std::string& text, const std::string& origin);
// The states, transitions and events the game's tricks and finish rely on, without motion.
std::shared_ptr<const AnimatorController> SurferAnimatorSkeleton();

}  // namespace swell
