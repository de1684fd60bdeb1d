/*
 * Decides each frame whether the thumb holds the screen. BeginLevel looks up the racer and draws
 * the level's form; Decide then counts hits, lets Look pick a plan and a target height, and steers
 * the wave towards it. Obstacles come before coins, and cruising is what remains. Judgements, form
 * and noise share one generator, so the order of draws decides what a seed plays.
 */
#include "app/SurferBot.h"

#include <algorithm>
#include <cmath>

#include "content/LevelCreator.h"
#include "content/ObstaclesInPlay.h"
#include "content/Pool.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "racers/Character.h"
#include "racers/HumanController.h"
#include "racers/WaveRider.h"

namespace swell {

namespace {

// Touching edges count as overlap, so an obstacle that just grazes the rider's lane is still
// considered.
bool OverlapsLane(const Bounds& b, const Bounds& rider) { return b.min.z <= rider.max.z && b.max.z >= rider.min.z; }

}  // namespace

SurferBot::SurferBot(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

float SurferBot::NextFloat() {
    // splitmix64: small, fast, and the same on every platform.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1 is
    // never returned.
    return float(z >> 40) / float(1u << 24);
}

// All references are dropped first, so a level without the player leaves them empty and Decide
// answers false.
void SurferBot::BeginLevel(Scene& scene) {
    racer_.Reset();
    character_.Reset();
    rider_.Reset();
    creator_.Reset();
    if (GameObject* player = scene.FindObjectByName("Player1")) {
        racer_ = player->GetComponent<HumanController>();
        character_ = player->GetComponent<Character>();
        if (auto* wr = player->GetComponentInChildren<WaveRider>()) rider_ = wr->transform();
        if (HumanController* r = racer_.Get(); r && r->PhysicsParameters) waveTop_ = r->PhysicsParameters->WaveHeight();
    }
    creator_ = scene.FindComponentInScene<LevelCreator>();
    // Today's form: some days sharp, some days sloppy.
    form_.lookSeconds = Range(1.1f, 2.1f);
    form_.missChance = Range(0.0f, 0.3f);
    form_.coinChance = Range(0.4f, 0.95f);
    form_.cruiseHeight = Range(2.5f, 6.0f);
    form_.margin = Range(0.3f, 1.5f);
    // Starts from the current period, so that the first Decide does not mistake an old value for a
    // hit.
    lastPeriod_ = character_ ? character_->ObstacleTimePeriod() : 0;
    held_ = false;
    hits_ = 0;
    seen_.fill({});
    seenNext_ = 0;
}

bool SurferBot::Judge(const GameObject& obj, float chanceToTake) {
    const ObjectId id = obj.GetId();
    for (const Seen& s : seen_)
        if (s.index == id.index && s.generation == id.generation) return s.take;
    // The table is a ring of 64: the 65th new object overwrites the oldest entry, and a forgotten
    // object is judged afresh if met again.
    Seen& s = seen_[seenNext_];
    seenNext_ = (seenNext_ + 1) % seen_.size();
    s = {id.index, id.generation, NextFloat() < chanceToTake};
    return s.take;
}

// Leaves plan and target as the caller set them when there is nothing to react to or a reference
// is gone.
void SurferBot::Look(float speed, Plan& plan, float& target) {
    LevelCreator* creator = creator_.Get();
    Transform* rider = rider_.Get();
    if (!creator || !rider) return;
    auto* riderBox = rider->gameObject().GetComponent<BoxCollider>();
    if (!riderBox) return;
    const Bounds me = riderBox->WorldBounds();
    const float tall = me.max.y - me.min.y;
    // The floor of 30 keeps a slow racer looking ahead: at speed 10 with lookSeconds 1.5 the reach
    // is 45, not 15.
    const float reach = std::max(speed, 30.0f) * form_.lookSeconds;

    // The nearest obstacle ahead in the lane that it noticed.
    const Bounds* threat = nullptr;
    Bounds nearest{};
    float nearestX = 1e9f;
    ForEachObstacleInPlay(*creator, [&](GameObject& o, BoxCollider& box) {
        const Bounds b = box.WorldBounds();
        if (b.max.x < me.min.x || b.min.x - me.max.x > reach || !OverlapsLane(b, me)) return true;
        // Distance is tested before Judge, so a farther obstacle uses up neither a random draw nor
        // a place in the table.
        if (b.min.x >= nearestX || !Judge(o, 1.0f - form_.missChance)) return true;
        nearest = b;
        nearestX = b.min.x;
        threat = &nearest;
        return true;
    });
    if (threat) {
        const float below = threat->min.y - tall - form_.margin;   // feet at most here to pass under
        const float above = threat->max.y + form_.margin;           // feet at least here to pass over
        const bool canUnder = below >= 0.5f;
        const bool canOver = above <= waveTop_ - 0.5f;
        const float y = me.min.y;
        // With an obstacle from 8 to 12, a rider 2 tall and margin 1, below is 5 and above is 13.
        // Feet at 3 go under with target 4; feet at 10 are nearer to 13 and go over with target
        // 14.5, if the wave can reach that.
        if (canUnder && (y <= below || !canOver || std::fabs(y - below) <= std::fabs(y - above))) {
            plan = Plan::Under;
            target = std::max(0.0f, below - 1.0f);
        } else if (canOver) {
            plan = Plan::Over;
            target = std::min(waveTop_, above + 1.5f);
        }
        // A noticed obstacle rules out coins, even when it can be passed neither under nor over
        // and the cruise plan stands.
        return;
    }

    // Otherwise a coin arc ahead in the lane, if it fancies it.
    Pool* coins = creator->CoinTemplate.Get();
    Transform* parent = coins ? coins->Parent() : nullptr;
    if (!parent) return;
    float best = 1e9f;
    for (Transform* t : parent->children()) {
        GameObject& o = t->gameObject();
        if (!o.activeInHierarchy()) continue;
        const Vector3 p = t->position();
        if (std::fabs(p.z - (me.min.z + me.max.z) * 0.5f) > 3) continue;
        // Coins up to 8 behind the rider still count, so an arc is not dropped halfway through,
        // and they are seen 1.3 times as far ahead as obstacles.
        if (p.x < me.min.x - 8 || p.x - me.max.x > reach * 1.3f || p.x >= best) continue;
        if (!Judge(o, form_.coinChance)) continue;
        best = p.x;
        plan = Plan::Coins;
        target = std::min(waveTop_, p.y + 0.5f);
    }
}

bool SurferBot::Decide(float /*dt*/) {
    HumanController* racer = racer_.Get();
    Transform* rider = rider_.Get();
    if (!racer || !rider) return false;
    if (Character* c = character_.Get()) {
        const float period = c->ObstacleTimePeriod();
        // A drop in the period since the last call counts as one hit, so Decide has to run every
        // frame: two drops between calls would count once.
        if (period < lastPeriod_) ++hits_;
        lastPeriod_ = period;
    }
    Plan plan = Plan::Cruise;
    float target = form_.cruiseHeight;
    Look(racer->_characterSpeed, plan, target);

    // Steer the wave height with a little hysteresis, the way a thumb does.
    const float h = racer->_waveHeight;
    switch (plan) {
    case Plan::Under:   // stay under it, still pumping a little below the cap for speed
        // With target 4 it lets go above 3.5 and holds below 1.5; in between held_ keeps its last
        // value.
        if (h > target - 0.5f) held_ = false;
        else if (h < target - 2.5f) held_ = true;
        break;
    case Plan::Over:
    case Plan::Coins:
    case Plan::Cruise:
        // With target 4 it holds below 3 and lets go above 5, so the thumb does not flicker around
        // the target.
        if (h < target - 1.0f) held_ = true;
        else if (h > target + 1.0f) held_ = false;
        break;
    }
    return held_;
}

}  // namespace swell
