#include "platform/physics/TriggerWorld.h"

#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/physics/SweptVolume.h"

namespace swell {

TriggerWorld::TriggerWorld(Scene& scene) : previous_(EngineContext::Current().triggers), scene_(scene) {
    EngineContext::Current().triggers = this;
    scene_.AddSystem(this);
    colliders_.reserve(1024);
    proxies_.reserve(1024);
    unsettled_.reserve(1025);
    // A level's first step meets its pools' prewarmed copies stacked at their templates' place
    // (some 6,000 pairs): room for that from the start, so no level load grows these.
    meetings_.reserve(8192);
    current_pairs_.reserve(8192);
    last_pairs_.reserve(8192);
    calls_.reserve(8192);
    refused_.reserve(16);
}

TriggerWorld::~TriggerWorld() {
    for (Entry& e : colliders_) Transform::Unwatch(*e.collider), e.collider->worldEntry_ = ~0u;
    scene_.RemoveSystem(this);
    if (EngineContext::Current().triggers == this) EngineContext::Current().triggers = previous_;
}

void TriggerWorld::Add(Collider& c) {
    if (c.worldEntry_ < colliders_.size() && colliders_[c.worldEntry_].collider == &c) return;
    c.worldEntry_ = uint32_t(colliders_.size());
    const Bounds b = c.WorldBounds();
    Proxy& p = proxies_.emplace_back();
    p.SetVolume(Load3(b.min), Load3(b.max), c.isTrigger_);
    p.entry = uint32_t(colliders_.size());
    p.sphere = c.IsSphere();
    Entry e{};
    e.collider = &c;
    e.id = c.GetInstanceId();
    e.node = &c.transform();
    e.proxy = uint32_t(proxies_.size() - 1);
    e.wasTrigger = c.isTrigger_;
    colliders_.push_back(e);
    c.changed = &Woken;
    c.world_ = this;
}

void TriggerWorld::Remove(Collider& c) {
    const uint32_t gone = c.worldEntry_;
    if (gone >= colliders_.size() || colliders_[gone].collider != &c) return;
    c.worldEntry_ = ~0u;
    Transform::Unwatch(c);
    // Its proxy stays in place until the next step drops it, so the others keep their order.
    proxies_[colliders_[gone].proxy].entry = kGone;
    ++goneProxies_;
    if (gone + 1 != colliders_.size()) {
        colliders_[gone] = colliders_.back();
        colliders_[gone].collider->worldEntry_ = gone;
        proxies_[colliders_[gone].proxy].entry = gone;
    }
    colliders_.pop_back();
}

void TriggerWorld::Rest(Entry& e, Collider& c) {
    c.transform().Watch(c);
    e.resting = true;
}

// A collider watches only while it is in a world (Remove ends the watch), so its entry is there.
void TriggerWorld::Woken(PoseWatch& w) {
    Collider& c = static_cast<Collider&>(w);
    c.world_->colliders_[c.worldEntry_].resting = false;
}

void TriggerWorld::DropGoneProxies() {
    size_t w = 0;
    while (w < proxies_.size() && proxies_[w].entry != kGone) ++w;   // these stay where they are
    for (size_t r = w; r < proxies_.size(); ++r) {
        if (proxies_[r].entry == kGone) continue;
        proxies_[w] = proxies_[r];
        colliders_[proxies_[w].entry].proxy = uint32_t(w);
        ++w;
    }
    proxies_.resize(w);
    goneProxies_ = 0;
}

// `a` comes before `b` in the sorted order, and their x ranges overlap.
// The cheap rejections (no trigger, apart on y or z) are made by the caller.
void TriggerWorld::TestPair(const Proxy& a, const Proxy& b) {
    const Entry& ea = colliders_[a.entry];
    const Entry& eb = colliders_[b.entry];
    if (ea.node == eb.node) return;   // the same object
    Meeting m{};
    const BoxPath &pa = ea.path, &pb = eb.path;
    const bool boxes = !a.sphere && !b.sphere;
    const Bounds aTo{Store3(pa.toMin), Store3(pa.toMax)}, bTo{Store3(pb.toMin), Store3(pb.toMax)};
    m.atEnd = boxes ? AllTrue((pa.toMin <= pb.toMax) & (pb.toMin <= pa.toMax)) : VolumesOverlap(aTo, a.sphere, bTo, b.sphere);
    if (a.moved || b.moved) {
        bool met;
        if (boxes) {
            met = BoxesMeet(pa, pb, m.enterT, m.exitT);
        } else {
            const VolumePath va{{Store3(pa.fromMin), Store3(pa.fromMax)}, aTo, a.sphere};
            const VolumePath vb{{Store3(pb.fromMin), Store3(pb.fromMax)}, bTo, b.sphere};
            met = VolumesMeet(va, vb, m.enterT, m.exitT);
        }
        if (!met && !m.atEnd) return;
        if (!met) m.enterT = m.exitT = 1;   // touching only at the end, lost in rounding
    } else {
        if (!m.atEnd) return;
        m.enterT = 0;
        m.exitT = 1;
    }
    const uint64_t ida = ea.id, idb = eb.id;
    m.pair = ida < idb ? Pair{ida, idb} : Pair{idb, ida};
    meetings_.push_back(m);
}

inline TriggerWorld::Volume TriggerWorld::BoxOnRoot(const Entry& e, const Transform& t) {
    const Float4 centre = Load3Within(t.localPosition()) + e.centre;
    return {centre - e.half, centre + e.half};
}

TriggerWorld::Volume TriggerWorld::ReadVolume(Entry& e) {
    const Collider& c = *e.collider;
    const Transform& t = *e.node;
    e.boxOnRoot = !c.sphere_ && !t.parent() && t.Unrotated();
    if (e.boxOnRoot) {
        // TranslatedBoxBounds for a root, in parts the next steps keep.
        BoxOffsets(Load3Within(t.localScale()), c.center_, static_cast<const BoxCollider&>(c).size(), e.centre, e.half);
        e.shape = t.shapeEdits();
        return BoxOnRoot(e, t);
    }
    const Bounds b = c.WorldBounds();
    return {Load3(b.min), Load3(b.max)};
}

void TriggerWorld::Step() {
    if (goneProxies_ > 0) DropGoneProxies();
    // In the entries' order (the order colliders joined, close to the order of their memory);
    // each entry writes what it found into its proxy.
    Entry* const entries = colliders_.data();
    const size_t count = colliders_.size();
    for (size_t k = 0; k < count; ++k) {
        Entry& e = entries[k];
        if (e.resting) continue;   // its proxy says settled, and nothing changed since
        const Transform& t = *e.node;
        Float4 nowMin, nowMax;
        bool trigger = e.wasTrigger;
        if (e.boxOnRoot && t.shapeEdits() == e.shape) [[likely]] {
            const Volume v = BoxOnRoot(e, t);
            nowMin = v.min, nowMax = v.max;
        } else {
            const Volume v = ReadVolume(e);
            nowMin = v.min, nowMax = v.max;
            trigger = e.collider->isTrigger_;
        }
        const bool same = e.hasLast && NoBits(BitDiff(e.path.toMin, nowMin) | BitDiff(e.path.toMax, nowMax));
        Proxy& p = proxies_[e.proxy];
        if (same && !e.moved) {
            // Still since before the last step: its path and swept volume stand, and so they
            // do until its node, the chain or its volume changes.
            p.settled = e.wasTrigger == trigger;
            if (p.settled) Rest(e, *e.collider);
            else p.SetVolume(p.min, p.max, trigger);
            e.wasTrigger = trigger;
            continue;
        }
        // The path from where it stood at the last step (a new one stands where it is).
        const bool moved = !same && e.hasLast;
        BoxPath& path = e.path;
        if (e.hasLast) path.fromMin = path.toMin, path.fromMax = path.toMax;
        else path.fromMin = nowMin, path.fromMax = nowMax;
        path.toMin = nowMin, path.toMax = nowMax;
        if (moved) p.SetVolume(Min4(path.fromMin, nowMin), Max4(path.fromMax, nowMax), trigger);
        else p.SetVolume(nowMin, nowMax, trigger);
        // Stopped in this step: its path is where it stands, as at rest.
        p.settled = e.hasLast && !moved && e.wasTrigger == trigger;
        if (p.settled) Rest(e, *e.collider);
        e.hasLast = true;
        e.moved = p.moved = moved;
        e.wasTrigger = trigger;
    }
    // Kept in last step's order: insertion sort is near linear and allocation free.
    const size_t n = proxies_.size();
    for (size_t i = 1; i < n; ++i) {
        if (!(proxies_[i - 1].min[0] > proxies_[i].min[0])) continue;
        const Proxy p = proxies_[i];
        size_t j = i;
        for (; j > 0 && proxies_[j - 1].min[0] > p.min[0]; --j) {
            proxies_[j] = proxies_[j - 1];
            colliders_[proxies_[j].entry].proxy = uint32_t(j);
        }
        proxies_[j] = p;
        colliders_[p.entry].proxy = uint32_t(j);
    }
    unsettled_.resize(n + 1);
    unsettled_[n] = uint32_t(n);
    meetings_.clear();
    // The whole test is one branch, rarely taken: most neighbours along x are in other lanes
    // or at other heights. The three axes and the trigger flags are compared at once.
    // 16 or less, so that several combine without a branch.
    auto candidate = [](const Proxy& a, const Proxy& b) -> unsigned { return AllTrue16((a.min <= b.max) & (b.min <= a.max)); };
    // From the back, so the skip list past `i` is ready when `i` needs it (the meetings are
    // sorted below: the order they are found in does not matter).
    uint32_t after = uint32_t(n);   // unsettled_[i + 1], kept out of memory
    for (size_t i = n; i-- > 0;) {
        const Proxy& a = proxies_[i];
        const uint32_t here = a.settled ? after : uint32_t(i);
        unsettled_[i] = here;
        const float reach = a.max[0];
        if (a.settled) {
            // A still one only needs the others that are not (two still ones: the merge below
            // keeps their state), and those are few: it jumps from one to the next.
            for (size_t j = after; j < n && proxies_[j].min[0] <= reach; j = unsettled_[j + 1])
                if (candidate(a, proxies_[j]) & 16) TestPair(a, proxies_[j]);
        } else if (i + 4 < n) {
            // Nearly all have at most three neighbours in reach: the next four are tested as
            // one branch, without asking whether they are in reach (the test covers x). A
            // branch per neighbour, or a loop that stops at the first out of reach, is taken
            // one way and the other at random, and its mispredictions cost more than the tests.
            const Proxy* b = &proxies_[i + 1];
            if ((candidate(a, b[0]) | candidate(a, b[1]) | candidate(a, b[2]) | candidate(a, b[3])) & 16) [[unlikely]]
                for (int k = 0; k < 4; ++k)
                    if (candidate(a, b[k]) & 16) TestPair(a, b[k]);
            if (b[3].min[0] <= reach) [[unlikely]]
                for (size_t j = i + 5; j < n && proxies_[j].min[0] <= reach; ++j)
                    if (candidate(a, proxies_[j]) & 16) TestPair(a, proxies_[j]);
        } else {
            for (size_t j = i + 1; j < n && proxies_[j].min[0] <= reach; ++j)
                if (candidate(a, proxies_[j]) & 16) TestPair(a, proxies_[j]);
        }
        after = here;
    }
    std::sort(meetings_.begin(), meetings_.end());
    // Calls in id order first; the stable sort by time below keeps that order for ties.
    calls_.clear();
    current_pairs_.clear();
    size_t i = 0, j = 0;
    while (i < meetings_.size() || j < last_pairs_.size()) {
        if (j == last_pairs_.size() || (i < meetings_.size() && meetings_[i].pair < last_pairs_[j])) {
            const Meeting& m = meetings_[i++];
            calls_.push_back({m.pair, m.enterT, true, false});
            if (m.atEnd) current_pairs_.push_back(m.pair);
            else calls_.push_back({m.pair, m.exitT, false, true});
        } else if (i == meetings_.size() || last_pairs_[j] < meetings_[i].pair) {
            const Pair& p = last_pairs_[j++];
            if (Settled(p.a) && Settled(p.b)) current_pairs_.push_back(p);   // both stood still
            else calls_.push_back({p, 0, false, false});                     // gone without a path
        } else {
            const Meeting& m = meetings_[i++];
            ++j;
            if (m.atEnd) current_pairs_.push_back(m.pair);
            else calls_.push_back({m.pair, m.exitT, false, false});
        }
    }
    std::swap(current_pairs_, last_pairs_);
    // Insertion sort by time: stable, allocation free, and the list is short.
    for (size_t k = 1; k < calls_.size(); ++k) {
        const Call c = calls_[k];
        size_t m = k;
        while (m > 0 && calls_[m - 1].t > c.t) { calls_[m] = calls_[m - 1]; --m; }
        calls_[m] = c;
    }
    refused_.clear();
    for (const Call& c : calls_) {
        if (c.passed && std::find(refused_.begin(), refused_.end(), c.pair) != refused_.end()) continue;
        if (!Notify(c.pair, c.enter) && c.enter) refused_.push_back(c.pair);
    }
}

bool TriggerWorld::Notify(const Pair& p, bool enter) {
    auto resolve = [](uint64_t v) {
        return static_cast<Collider*>(ObjectRegistry::Resolve(ObjectId{uint32_t(v), uint32_t(v >> 32)}));
    };
    Collider* a = resolve(p.a);
    Collider* b = resolve(p.b);
    if (!a || !b) return false;
    // Each side's components hear about the other; a callback may deactivate or destroy
    // either object, so re-check before the second side.
    auto tell = [&](Collider* self, Collider* other) {
        GameObject& go = self->gameObject();
        for (size_t k = 0; k < go.components().size(); ++k) {
            Component* c = go.components()[k].get();
            if (!c->isActiveAndEnabled() || !c->HasTriggerCall(enter)) continue;
            if (enter) c->OnTriggerEnter(*other); else c->OnTriggerExit(*other);
            // A base call (it just marked itself) changed nothing.
            if (!c->HasTriggerCall(enter)) continue;
            if (!resolve(p.a) || !resolve(p.b)) return false;
        }
        return true;
    };
    if (enter && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) return false;
    if (!tell(a, b)) return true;
    if (enter && !b->isActiveAndEnabled()) return true;
    tell(b, a);
    return true;
}

}  // namespace swell
