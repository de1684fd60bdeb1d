// A seeded bot that plays the level like a person: it holds to climb over low obstacles or up
// to a coin arc, lets go to stay under high ones, and otherwise pumps a small wave for speed.
// It sees what a player sees: the obstacles and coin arcs in its lane ahead, within a few
// seconds of travel. Each level it plays in a "form" drawn from its generator (how far ahead
// it looks, how late it reacts, how often it misses an obstacle, how much it wants coins),
// so it wins some levels and loses others. Same seed, same decisions.
//
// Allocation-free after BeginLevel: the per-frame scan walks the pools' children in place.
#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Ref.h"

namespace swell {

class Character;
class GameObject;
class HumanController;
class LevelCreator;
class Scene;
class Transform;

class SurferBot {
public:
    explicit SurferBot(uint64_t seed);

    // Finds the player's racer in the loaded level and draws this level's form.
    void BeginLevel(Scene& scene);
    // Whether to hold the screen this frame.
    bool Decide(float dt);
    // Obstacles the player's racer hit since BeginLevel.
    int ObstaclesHit() const { return hits_; }

    struct Form {
        float lookSeconds = 1.6f;     // how far ahead, in seconds of travel, it plans
        float missChance = 0.05f;     // chance to overlook one obstacle
        float coinChance = 0.7f;      // chance to go for one coin arc
        float cruiseHeight = 4;       // the wave it pumps when nothing is ahead
        float margin = 1.0f;          // clearance it leaves around obstacles
    };
    const Form& form() const { return form_; }

private:
    enum class Plan { Cruise, Over, Under, Coins };
    struct Seen { uint32_t index = 0, generation = 0; bool take = false; };

    float NextFloat();   // [0, 1)
    float Range(float a, float b) { return a + (b - a) * NextFloat(); }
    // Remembers one judgement per object (noticed / wanted), so a person does not change
    // their mind about the same obstacle every frame.
    bool Judge(const GameObject& obj, float chanceToTake);
    void Look(float speed, Plan& plan, float& target);

    uint64_t state_;
    Form form_;
    Ref<HumanController> racer_;
    Ref<Character> character_;
    Ref<Transform> rider_;
    Ref<LevelCreator> creator_;
    float waveTop_ = 30;
    float lastPeriod_ = 0;
    bool held_ = false;
    int hits_ = 0;
    std::array<Seen, 64> seen_{};
    size_t seenNext_ = 0;
};

}  // namespace swell
