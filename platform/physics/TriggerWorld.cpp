#include "platform/physics/TriggerWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace swell {

TriggerWorld::TriggerWorld(Scene& scene) : previous_(current_), scene_(scene) {
    current_ = this;
    scene_.AddSystem(this);
    colliders_.reserve(1024);
    proxies_.reserve(1024);
    sortedEntries_.reserve(1024);
    current_pairs_.reserve(256);
    last_pairs_.reserve(256);
    changed_.reserve(64);
    changedEnter_.reserve(64);
}

TriggerWorld::~TriggerWorld() {
    scene_.RemoveSystem(this);
    if (current_ == this) current_ = previous_;
}

void TriggerWorld::Add(Collider& c) {
    for (auto& e : colliders_)
        if (e.collider == &c) return;
    colliders_.push_back({&c, c.GetInstanceId(), 0, 0, false});
}

void TriggerWorld::Remove(Collider& c) {
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].collider == &c) {
            colliders_[i] = colliders_.back();
            colliders_.pop_back();
            return;
        }
}

// The precise test from the bounds already computed this step: boxes are their bounds,
// spheres sit at their bounds' centre with half their width as radius.
bool TriggerWorld::ProxiesIntersect(const Proxy& a, const Entry& ea, const Proxy& b, const Entry& eb) {
    const bool sa = ea.collider->IsSphere(), sb = eb.collider->IsSphere();
    if (!sa && !sb) return true;   // the bounds overlap already
    auto radius = [](const Bounds& x) { return (x.max.x - x.min.x) * 0.5f; };
    if (sa && sb) {
        float r = radius(a.b) + radius(b.b);
        return (a.b.Center() - b.b.Center()).SqrLength() <= r * r;
    }
    const Bounds& sphere = sa ? a.b : b.b;
    const Bounds& box = sa ? b.b : a.b;
    Vector3 c = sphere.Center();
    Vector3 p{std::clamp(c.x, box.min.x, box.max.x), std::clamp(c.y, box.min.y, box.max.y), std::clamp(c.z, box.min.z, box.max.z)};
    float r = radius(sphere);
    return (p - c).SqrLength() <= r * r;
}

void TriggerWorld::Step() {
    proxies_.clear();
    for (uint32_t i = 0; i < colliders_.size(); ++i) {
        Entry& e = colliders_[i];
        Bounds b = e.collider->WorldBounds();
        float minX = b.min.x, maxX = b.max.x;
        if (e.hasLast) {
            float moved = b.min.x - e.lastMinX;
            if (moved < 0) moved = -moved;
            if (moved <= maxSweepDistance) {
                minX = std::min(minX, e.lastMinX);
                maxX = std::max(maxX, e.lastMaxX);
            }
        }
        e.lastMinX = b.min.x;
        e.lastMaxX = b.max.x;
        e.hasLast = true;
        b.min.x = minX;
        b.max.x = maxX;
        proxies_.push_back({minX, maxX, i, b});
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
    current_pairs_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& a = proxies_[i];
        const Entry& ea = colliders_[a.entry];
        for (size_t j = i + 1; j < proxies_.size() && proxies_[j].minX <= a.maxX; ++j) {
            const Proxy& b = proxies_[j];
            const Entry& eb = colliders_[b.entry];
            if (!ea.collider->isTrigger && !eb.collider->isTrigger) continue;
            if (&ea.collider->gameObject() == &eb.collider->gameObject()) continue;
            if (!a.b.Overlaps(b.b)) continue;
            bool swept = a.b.min.x != ea.lastMinX || b.b.min.x != eb.lastMinX ||
                         a.b.max.x != ea.lastMaxX || b.b.max.x != eb.lastMaxX;
            if (!swept && !ProxiesIntersect(a, ea, b, eb)) continue;
            current_pairs_.push_back(ea.id < eb.id ? Pair{ea.id, eb.id} : Pair{eb.id, ea.id});
        }
    }
    std::sort(current_pairs_.begin(), current_pairs_.end());
    // Entered and exited pairs, in id order.
    changed_.clear();
    changedEnter_.clear();
    size_t i = 0, j = 0;
    while (i < current_pairs_.size() || j < last_pairs_.size()) {
        if (j == last_pairs_.size() || (i < current_pairs_.size() && current_pairs_[i] < last_pairs_[j])) {
            changed_.push_back(current_pairs_[i++]);
            changedEnter_.push_back(true);
        } else if (i == current_pairs_.size() || last_pairs_[j] < current_pairs_[i]) {
            changed_.push_back(last_pairs_[j++]);
            changedEnter_.push_back(false);
        } else {
            ++i;
            ++j;
        }
    }
    std::swap(current_pairs_, last_pairs_);
    for (size_t k = 0; k < changed_.size(); ++k) Notify(changed_[k], changedEnter_[k]);
}

void TriggerWorld::Notify(const Pair& p, bool enter) {
    auto resolve = [](uint64_t v) {
        return static_cast<Collider*>(ObjectRegistry::Resolve(ObjectId{uint32_t(v), uint32_t(v >> 32)}));
    };
    Collider* a = resolve(p.a);
    Collider* b = resolve(p.b);
    if (!a || !b) return;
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
    if (enter && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) return;
    if (!tell(a, b)) return;
    if (enter && !b->isActiveAndEnabled()) return;
    tell(b, a);
}

}  // namespace swell
