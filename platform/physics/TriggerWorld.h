// Trigger-entry detection, one pass per physics step.
// - Every active collider's world bounds go into one array, sorted along x (the course axis)
//   and swept: only pairs whose x ranges overlap are tested, so the cost stays near linear.
//   A pair of two colliders that stood still keeps its state without a test.
// - Each collider's volume is swept from where it was at the last step to where it is now,
//   whatever the distance, so a long frame never jumps over a volume. A collider that just
//   joined (enabled, or its object activated: how pools place objects) has no path yet.
// - A collider that stood still for a whole step is at rest: it watches its node (PoseWatch)
//   and the steps skip it until its node, an ancestor, the chain or its volume changes.
// - Where at least one of a pair moved, the time of meeting along the two paths is found
//   (exact for boxes; for a sphere, piece by piece from the quadratic its distance follows).
// - This step's overlapping pairs (at least one a trigger) are compared with the last step's,
//   both sorted by id. Each new pair gets one enter call, to the components of both objects;
//   a pair that stops overlapping gets one exit call; a pair that met and parted within the
//   step gets both. Calls go in the order of meeting along the step, ties in id order.
// - No heap allocation per step once the arrays have grown to the scene's size.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SweptVolume.h"

namespace swell {

class TriggerWorld final : public FrameSystem {
public:
    explicit TriggerWorld(Scene& scene);
    ~TriggerWorld() override;
    static TriggerWorld* Current() { return EngineContext::Current().triggers; }

    void Add(Collider& c);
    void Remove(Collider& c);
    // Its volume or trigger flag changed: the next step reads them again.
    static void VolumeChanged(Collider& c) { c.world_->colliders_[c.worldEntry_].boxOnRoot = false; }
    void PhysicsStep() override { Step(); }
    void Step();
    size_t ColliderCount() const { return colliders_.size(); }

private:
    struct Entry {
        BoxPath path;   // this step's path of its bounds
        // A box on an unrotated root node: its centre and half extents as offsets from the
        // node's position, valid while `boxOnRoot` and the node's shape edits read `shape`.
        // The step then reads nothing of the collider.
        Float4 centre, half;
        const Transform* node;   // its object's node (one per object): read first in the step
        uint32_t shape;
        uint32_t proxy;    // its place in proxies_
        bool boxOnRoot;
        bool hasLast;      // took part in the last step (`to` holds where it stood)
        bool wasTrigger;
        bool moved;        // this step's, as in Proxy
        bool resting;      // its collider watches its node: nothing to do until that ends
        Collider* collider;
        uint64_t id;
    };
    // This step's bounds, read the long way, and what the next steps can keep of them.
    struct Volume { Float4 min, max; };
    static Volume ReadVolume(Entry& e);
    // Its bounds from the offsets it keeps (`boxOnRoot`).
    static inline Volume BoxOnRoot(const Entry& e, const Transform& t);
    static void Woken(PoseWatch& w);
    static void Rest(Entry& e, Collider& c);
    // What the sort moves and the sweep reads, kept small and in one array: the volume a
    // collider's path covers in this step, and what the pair tests need before its entry.
    // A settled collider's proxy is not rewritten: its volume stands from the step it stopped.
    struct Proxy {
        // The swept volume. Lane 3 holds the trigger flag, so that the test of two volumes
        // also asks whether either is a trigger: -1 in `min` and 0 in `max` for a trigger, 0
        // and -1 for a solid one, and (a.min <= b.max) & (b.min <= a.max) holds in lane 3
        // unless neither is.
        Float4 min, max;
        uint32_t entry;    // kGone: its collider left (the next step drops it)
        bool moved;
        bool settled;   // took part in the last step and nothing changed: its pairs stand
        bool sphere;
        void SetVolume(Float4 lo, Float4 hi, bool trigger) {
            static constexpr int32_t kMinusOne = int32_t(0xBF800000u);   // -1.0f
            static constexpr Int4 kXyz{-1, -1, -1, 0};
            static constexpr Int4 kFlag[2][2] = {{{0, 0, 0, 0}, {0, 0, 0, kMinusOne}}, {{0, 0, 0, kMinusOne}, {0, 0, 0, 0}}};
            min = Float4((Int4(lo) & kXyz) | kFlag[trigger][0]);
            max = Float4((Int4(hi) & kXyz) | kFlag[trigger][1]);
        }
    };
    static constexpr uint32_t kGone = ~0u;
    struct Pair {
        uint64_t a, b;
        bool operator<(const Pair& o) const { return a < o.a || (a == o.a && b < o.b); }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    // A pair whose volumes met during the step: when, and whether they still overlap at its end.
    struct Meeting {
        Pair pair;
        float enterT, exitT;
        bool atEnd;
        bool operator<(const Meeting& o) const { return pair < o.pair; }
    };
    struct Call {
        Pair pair;
        float t;
        bool enter;
        bool passed;   // an exit that follows this step's own enter of the pair
    };
    bool Notify(const Pair& p, bool enter);
    void TestPair(const Proxy& a, const Proxy& b);
    // Still in this step (and alive, in this world): at rest.
    bool Settled(uint64_t id) const {
        const auto* c = static_cast<const Collider*>(ObjectRegistry::Resolve(ObjectId{uint32_t(id), uint32_t(id >> 32)}));
        return c && c->world_ == this && c->PoseWatch::node;
    }
    void DropGoneProxies();

    TriggerWorld* previous_;
    Scene& scene_;
    std::vector<Entry> colliders_;
    std::vector<Proxy> proxies_;         // one per collider, sorted by swept min x as of the last step
    size_t goneProxies_ = 0;             // proxies of colliders that left since the last step
    std::vector<uint32_t> unsettled_;    // per proxy position: the first one at or after it that is not settled (n: none)
    std::vector<Meeting> meetings_;
    std::vector<Pair> current_pairs_, last_pairs_;
    std::vector<Call> calls_;
    std::vector<Pair> refused_;          // enters not delivered this step (their exits are dropped)
};

}  // namespace swell
