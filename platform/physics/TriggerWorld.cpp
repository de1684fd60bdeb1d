#include "platform/physics/TriggerWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/SweptVolume.h"

namespace swell {

TriggerWorld::TriggerWorld(Scene& scene) : previous_(current_), scene_(scene) {
    current_ = this;
    scene_.AddSystem(this);
    colliders_.reserve(1024);
    proxies_.reserve(1024);
    sortedEntries_.reserve(1024);
    meetings_.reserve(256);
    current_pairs_.reserve(256);
    last_pairs_.reserve(256);
    calls_.reserve(256);
    refused_.reserve(16);
}

TriggerWorld::~TriggerWorld() {
    scene_.RemoveSystem(this);
    if (current_ == this) current_ = previous_;
}

void TriggerWorld::Add(Collider& c) {
    for (auto& e : colliders_)
        if (e.collider == &c) return;
    colliders_.push_back({&c, c.GetInstanceId(), {}, false});
}

void TriggerWorld::Remove(Collider& c) {
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].collider == &c) {
            colliders_[i] = colliders_.back();
            colliders_.pop_back();
            return;
        }
}

namespace {
bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.min.x == b.min.x && a.min.y == b.min.y && a.min.z == b.min.z && a.max.x == b.max.x &&
           a.max.y == b.max.y && a.max.z == b.max.z;
}
Bounds Union(const Bounds& a, const Bounds& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}
}  // namespace

void TriggerWorld::Step() {
    proxies_.clear();
    for (uint32_t i = 0; i < colliders_.size(); ++i) {
        Entry& e = colliders_[i];
        const Bounds to = e.collider->WorldBounds();
        const Bounds from = e.hasLast ? e.last : to;
        e.last = to;
        e.hasLast = true;
        const bool moved = !SameBounds(from, to);
        proxies_.push_back({std::min(from.min.x, to.min.x), std::max(from.max.x, to.max.x), i, moved, from, to});
    }
    // Mostly sorted from the last step: insertion sort is near linear and allocation free.
    for (size_t i = 1; i < proxies_.size(); ++i) {
        Proxy p = proxies_[i];
        size_t j = i;
        while (j > 0 && proxies_[j - 1].minX > p.minX) { proxies_[j] = proxies_[j - 1]; --j; }
        proxies_[j] = p;
    }
    // Keep the colliders in sorted order, so the next step's array starts nearly sorted.
    sortedEntries_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) {
        sortedEntries_.push_back(colliders_[proxies_[i].entry]);
        proxies_[i].entry = uint32_t(i);
    }
    std::swap(colliders_, sortedEntries_);

    meetings_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& a = proxies_[i];
        const Collider& ca = *colliders_[a.entry].collider;
        for (size_t j = i + 1; j < proxies_.size() && proxies_[j].minX <= a.maxX; ++j) {
            const Proxy& b = proxies_[j];
            const Collider& cb = *colliders_[b.entry].collider;
            if (!ca.isTrigger && !cb.isTrigger) continue;
            if (&ca.gameObject() == &cb.gameObject()) continue;
            const bool sa = ca.IsSphere(), sb = cb.IsSphere();
            Meeting m{};
            m.atEnd = VolumesOverlap(a.to, sa, b.to, sb);
            if (a.moved || b.moved) {
                if (!Union(a.from, a.to).Overlaps(Union(b.from, b.to))) continue;
                const bool met = VolumesMeet({a.from, a.to, sa}, {b.from, b.to, sb}, m.enterT, m.exitT);
                if (!met && !m.atEnd) continue;
                if (!met) m.enterT = m.exitT = 1;   // touching only at the end, lost in rounding
            } else {
                if (!m.atEnd) continue;
                m.enterT = 0;
                m.exitT = 1;
            }
            const uint64_t ida = colliders_[a.entry].id, idb = colliders_[b.entry].id;
            m.pair = ida < idb ? Pair{ida, idb} : Pair{idb, ida};
            meetings_.push_back(m);
        }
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
            calls_.push_back({last_pairs_[j++], 0, false, false});   // gone without a path
        } else {
            const Meeting& m = meetings_[i++];
            ++j;
            if (m.atEnd) current_pairs_.push_back(m.pair);
            else calls_.push_back({m.pair, m.exitT, false, false});
        }
    }
    std::swap(current_pairs_, last_pairs_);
    std::stable_sort(calls_.begin(), calls_.end(), [](const Call& x, const Call& y) { return x.t < y.t; });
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
            if (!c->isActiveAndEnabled()) continue;
            if (enter) c->OnTriggerEnter(*other); else c->OnTriggerExit(*other);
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
