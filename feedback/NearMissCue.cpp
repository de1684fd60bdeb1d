/*
 * Follows one obstacle at a time: picks it up once its x range overlaps the rider's, keeps the
 * smallest vertical gap while they pass, and judges that gap once the obstacle is behind. The
 * search for the next obstacle runs only when none is being passed.
 */
#include "feedback/NearMissCue.h"

#include <algorithm>

#include "content/ObstaclesInPlay.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "racers/Character.h"

namespace swell {

namespace {

// Only the z ranges are compared, and touching edges count as the same lane.
bool SameLane(const Bounds& a, const Bounds& b) { return a.min.z <= b.max.z && a.max.z >= b.min.z; }

// Vertical clearance between two boxes: positive when apart.
float Clearance(const Bounds& a, const Bounds& b) { return std::max(a.min.y - b.max.y, b.min.y - a.max.y); }

}  // namespace

void NearMissCue::OnStart() {
    if (Text* t = cue.Get()) t->gameObject().SetActive(false);
}

void NearMissCue::OnLateUpdate() {
    if (showLeft_ > 0) {
        showLeft_ -= Time::DeltaTime();
        if (showLeft_ <= 0)
            if (Text* t = cue.Get()) t->gameObject().SetActive(false);
    }
    BoxCollider* box = rider.Get();
    LevelCreator* lc = creator.Get();
    Character* ch = character.Get();
    if (!box || !lc || !ch) return;
    const Bounds me = box->WorldBounds();

    if (GameObject* o = watched_.Get(); o && o->activeInHierarchy()) {
        auto* obstacle = o->GetComponent<BoxCollider>();
        const Bounds b = obstacle ? obstacle->WorldBounds() : Bounds{};
        if (obstacle && b.max.x >= me.min.x) {   // still passing it
            // A rider spanning y 5 to 7 over an obstacle spanning 0 to 4 has a clearance of 1;
            // overlapping boxes give a negative one.
            closest_ = std::min(closest_, Clearance(me, b));
            return;
        }
        const bool hit = ch->ObstacleTimePeriod() < hitPeriod_;
        // Zero or less means the boxes touched or overlapped in height, which earns no cue.
        if (!hit && closest_ > 0 && closest_ < margin) {
            ++count_;
            showLeft_ = showSeconds;
            if (Text* t = cue.Get()) t->gameObject().SetActive(true);
        }
    }
    // An obstacle deactivated during the pass is dropped here unjudged.
    watched_.Reset();

    // The next obstacle in the lane whose front the rider has reached.
    ForEachObstacleInPlay(*lc, [&](GameObject& o, BoxCollider& obstacle) {
        const Bounds b = obstacle.WorldBounds();
        if (b.min.x > me.max.x || b.max.x < me.min.x || !SameLane(b, me)) return true;
        watched_ = o;
        closest_ = Clearance(me, b);
        hitPeriod_ = ch->ObstacleTimePeriod();
        return false;
    });
}

}  // namespace swell
