/*
 * Finds the parts of both racers through the level controller, then runs the course builders over
 * one shared CourseContext. Everything is checked before the first builder runs, so a level
 * lacking a part gets an error line and no half-built course. The builders pass results on through
 * the context, so their order matters.
 */
#include "scene/CourseBuilder.h"

#include <initializer_list>

#include "platform/core/Log.h"
#include "platform/render/HeightStripRenderer.h"
#include "race/LevelController.h"
#include "racers/Character.h"
#include "racers/PlayerRoot.h"
#include "scene/CourseKit.h"

namespace swell {

namespace {

// Pick-up and hit effect copies each racer makes on its first frame (as many as it keeps), so
// play clones none.
constexpr int kEffectPrewarm = 16;

// Leaves a part null when it is not found; Complete judges the result afterwards.
RacerRig FindRig(Transform* rootNode) {
    RacerRig r;
    if (!rootNode) return r;
    r.root = &rootNode->gameObject();
    r.racer = r.root->GetComponent<PlayerController>();
    if (auto* pr = r.root->GetComponentInChildren<PlayerRoot>(true)) {
        r.rider = &pr->gameObject();
        if (Transform* first = r.rider->transform.GetChild(0)) r.model = &first->gameObject();
    }
    r.wave = r.root->GetComponentInChildren<HeightStripRenderer>(true);
    return r;
}

bool Complete(const RacerRig& r) { return r.root && r.racer && r.rider && r.model && r.wave; }

}  // namespace

void BuildCourse(Scene& scene, ThemeTargets& themes) {
    LevelController* level = scene.FindComponentInScene<LevelController>();
    if (!level || !level->Finish || !level->Player) {
        Log::Error("course: the level scene has no level controller with a finish and a player: no course");
        return;
    }
    RacerRig player = FindRig(level->Player.Get());
    // The rival is reached through the player's `tar`. Without a player controller the rig stays
    // empty and fails the check below.
    RacerRig rival = FindRig(player.racer ? player.racer->tar.Get() : nullptr);
    if (!Complete(player) || !Complete(rival)) {
        Log::Error("course: a racer lacks its rider, model or wave: no course");
        return;
    }
    // The rigs are copied into the context, so later changes belong in c.player and c.rival, not
    // in the locals.
    CourseContext c{.scene = scene, .level = *level, .themes = themes, .finish = level->Finish->gameObject(),
                    .player = player, .rival = rival};
    c.playerLaneZ = player.root->transform.position().z;
    c.rivalLaneZ = rival.root->transform.position().z;
    for (RacerRig* r : {&c.player, &c.rival})
        if (auto* character = r->root->GetComponent<Character>()) character->effectPrewarm = kEffectPrewarm;

    BuildTricks(c);
    BuildSideWaves(c);
    BuildScenery(c);
    BuildOpponentTint(c);   // after the side waves: it hides the rival's
    BuildLevelEnd(c);
}

}  // namespace swell
