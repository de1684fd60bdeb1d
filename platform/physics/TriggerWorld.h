// Trigger-entry detection, one pass per physics step.
// - Every active collider's world bounds go into one array, sorted along x (the course axis)
//   and swept: only pairs whose x ranges overlap are tested, so the cost stays near linear.
// - A collider that moved a short way along x since the last step is tested with its bounds
//   stretched over that move, so a fast racer cannot skip a thin gate. Longer jumps (a pooled
//   object placed far ahead) count as teleports and are not stretched.
// - This step's overlapping pairs (at least one a trigger) are compared with the last step's,
//   both sorted by id: each new pair is reported once, to the components of both objects, in
//   id order; a pair that stops overlapping gets one exit call.
// - No heap allocation per step once the arrays have grown to the scene's size.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace swell {

class TriggerWorld final : public FrameSystem {
public:
    explicit TriggerWorld(Scene& scene);
    ~TriggerWorld() override;
    static TriggerWorld* Current() { return current_; }

    void Add(Collider& c);
    void Remove(Collider& c);
    void PhysicsStep() override { Step(); }
    void Step();
    size_t ColliderCount() const { return colliders_.size(); }
    float maxSweepDistance = 8.0f;   // world units along x per step

private:
    struct Entry {
        Collider* collider;
        uint64_t id;
        float lastMinX, lastMaxX;
        bool hasLast;
    };
    struct Proxy { float minX, maxX; uint32_t entry; Bounds b; };
    struct Pair {
        uint64_t a, b;
        bool operator<(const Pair& o) const { return a < o.a || (a == o.a && b < o.b); }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    void Notify(const Pair& p, bool enter);
    static bool ProxiesIntersect(const Proxy& a, const Entry& ea, const Proxy& b, const Entry& eb);

    static inline TriggerWorld* current_ = nullptr;
    TriggerWorld* previous_;
    Scene& scene_;
    std::vector<Entry> colliders_;       // sorted by the last step's min x
    std::vector<Entry> sortedEntries_;
    std::vector<Proxy> proxies_;
    std::vector<Pair> current_pairs_, last_pairs_, changed_;
    std::vector<bool> changedEnter_;
};

}  // namespace swell
