/*
 * Owns a scene's game objects and drives them through a frame: a pending load, start calls,
 * physics steps, updates, routines, timed calls, late updates, rendering and, last, destruction.
 * An attached component gets a slot in components_, and a bit per call kind says whether it runs,
 * so a walk visits the running ones in slot order. Component calls can create, destroy or disable
 * things in the middle of a loop; the code therefore keeps ids and resolves them again, marks
 * entries dead and erases them later, and leaves holes that Compact packs between walks.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace swell {
namespace {
constexpr double kEps = 1e-9;
}

Scene::Scene() : previous_(EngineContext::Current().scene) {
    EngineContext::Current().scene = this;
    Time::Reset();
    // Room for a level with its pools and effects, and for the holes left by destruction
    // until they are packed: no growth mid-race.
    objects_.reserve(2048);
    components_.reserve(4096);
    callMask_.reserve(4096);
    for (auto& bits : runBits_) bits.reserve(4096 / 64);
    for (auto& words : runWords_) words.reserve(1);
    for (auto& list : runList_) list.reserve(4096);
    routines_.reserve(64);
    startQueue_.reserve(4096);   // both: they swap, and a level load queues a start per component
    startBatch_.reserve(4096);
    pendingDestroy_.reserve(256);
    delayedDestroy_.reserve(64);
    pendingComponentDestroy_.reserve(16);
    idScratch_.reserve(16);
    calls_.reserve(64);
    orderScratch_.resize(4);   // destroy nesting depths; a tree of a level's size each
    for (auto& order : orderScratch_) order.reserve(512);
}

Scene::~Scene() {
    for (auto& o : objects_)
        if (o && !o->transform.parent_) pendingDestroy_.push_back(o->GetId());
    for (ObjectId id : pendingDestroy_)
        if (auto* o = static_cast<GameObject*>(ObjectRegistry::Resolve(id))) DestroyImmediate(*o);
    for (auto& r : routines_)
        if (r.h) r.h.destroy();
    if (EngineContext::Current().scene == this) EngineContext::Current().scene = previous_;
}

// ---- objects ---------------------------------------------------------------------------

GameObject& Scene::CreateObject(std::string_view name, GameObject* parent) {
    if (objects_.size() == objects_.capacity()) PackObjects();   // reuse holes before growing
    auto obj = std::make_unique<GameObject>(*this, name, parent && parent->template_);
    GameObject& ref = *obj;
    ref.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) ref.transform.SetParent(&parent->transform, false);
    return ref;
}

GameObject& Scene::CreateTemplate(std::string_view name, GameObject* parent) {
    GameObject& t = CreateObject(name, parent);
    t.template_ = true;
    return t;
}

GameObject& Scene::CloneRecursive(const GameObject& src, GameObject* parent, bool asTemplate,
                                  IdRemap& remap, ObjectVector<Component*>& created) {
    GameObject& dst = CreateObject(src.name, parent);
    dst.template_ = asTemplate;
    dst.tag = src.tag;
    dst.transform.SetLocalPosition(src.transform.localPosition());
    dst.transform.SetLocalRotation(src.transform.localRotation());
    dst.transform.SetLocalScale(src.transform.localScale());
    dst.SetActive(src.activeSelf_);
    remap[src.GetInstanceId()] = dst.GetId();
    for (auto& c : src.components_) {
        std::unique_ptr<Component> copy = c->Clone();
        remap[c->GetInstanceId()] = copy->GetId();
        created.push_back(copy.get());
        dst.Attach(std::move(copy));
    }
    for (Transform* child : src.transform.children_)
        CloneRecursive(*child->owner_, &dst, asTemplate, remap, created);
    return dst;
}

// Copies the tree, then redirects the recorded references and only then lets EndBuild make the
// creation calls, so OnCreate finds references that already lead into the copy. A reference to
// something outside the original has no entry in remap and keeps its target.
GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    IdRemap remap;
    ObjectVector<Component*> created;
    BeginBuild();
    GameObject* root;
    {
        RefRemapScope scope;
        root = &CloneRecursive(original, parent, parent && parent->template_, remap, created);
        for (RefBase* r : scope.recorded) {
            auto it = remap.find(r->id.Value());
            if (it != remap.end()) r->id = it->second;
        }
    }
    if (!parent) {   // a root copy keeps the original's world placement
        // With no parent, local values are world values: an original 1 unit along x inside an
        // unrotated, unscaled parent at x = 5 gives a copy at x = 6.
        root->transform.SetLocalPosition(original.transform.position());
        root->transform.SetLocalRotation(original.transform.rotation());
        root->transform.SetLocalScale(original.transform.lossyScale());
    }
    EndBuild();
    return *root;
}

GameObject& Scene::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, GameObject* parent) {
    // Place before the creation calls, so OnCreate sees the final position.
    BeginBuild();
    GameObject& copy = Instantiate(original, parent);
    copy.transform.SetPosition(position);
    copy.transform.SetRotation(rotation);
    EndBuild();
    return copy;
}

// Only queues; RunPendingDestroys does the work at the end of a frame. A delayed request keeps
// just the id, so the object may go earlier by another route. destroyPending_ is set once the
// delay is over, and it keeps the object from being queued twice.
void Scene::Destroy(GameObject& obj, float delaySeconds) {
    if (delaySeconds > 0) {
        delayedDestroy_.push_back({obj.GetId(), Time::Now() + delaySeconds});
        return;
    }
    if (obj.destroyPending_) return;
    obj.destroyPending_ = true;
    pendingDestroy_.push_back(obj.GetId());
}

void Scene::Destroy(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    pendingComponentDestroy_.push_back(&c);
}

// LoadNow looks at the flag on roots alone, so marking the root keeps the whole tree.
void Scene::DontDestroyOnLoad(GameObject& obj) { obj.transform.root()->owner_->persistent_ = true; }

// Entries keep creation order through packing, so of several matching objects the oldest is
// returned.
GameObject* Scene::FindObjectByName(std::string_view name) const {
    for (auto& o : objects_)
        if (o && !o->template_ && o->activeInHierarchy_ && !o->destroyPending_ && o->name == name) return o.get();
    return nullptr;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    for (auto& o : objects_) n += o && !o->template_;
    return n;
}

// Only collects, destroying nothing: a parent lands before its children, an order DestroyImmediate
// walks backwards to free children first.
void Scene::DestroyTree(GameObject& obj, ObjectVector<GameObject*>& order) {
    order.push_back(&obj);
    for (Transform* c : obj.transform.children_) DestroyTree(*c->owner_, order);
}

// Works in passes over the whole tree: the OnDisable calls all come before the first OnDestroy,
// then the root leaves its parent and the objects are freed. Each nesting depth has its own list,
// so a destroy made from one of these calls doesn't clear the list being walked.
void Scene::DestroyImmediate(GameObject& obj) {
    // Reused lists, so destroying costs no allocation once they have grown.
    if (orderScratch_.size() <= destroyDepth_) orderScratch_.resize(destroyDepth_ + 1);
    ObjectVector<GameObject*>& order = orderScratch_[destroyDepth_++];
    order.clear();
    DestroyTree(obj, order);
    for (GameObject* o : order) {
        o->destroyPending_ = true;
        // enableSent_ is cleared before OnDisable, so a DeliverEnableState reached from inside
        // that call finds nothing left to send.
        for (auto& c : o->components_)
            if (c->enableSent_) { c->enableSent_ = false; SyncRunnable(*c); c->OnDisable(); }
    }
    for (GameObject* o : order)
        for (auto& c : o->components_) {
            if (c->created_) c->OnDestroy();
            StopRoutinesOf(*c);
            CancelCallsOf(*c);
            if (c->sceneSlot_ < components_.size() && components_[c->sceneSlot_] == c.get())
                ReleaseSlot(c->sceneSlot_);
        }
    if (Transform* p = obj.transform.parent_) {
        if (obj.transform.watched_) obj.transform.PoseChanged();   // keeps the counts above right
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj.transform), sib.end());
        obj.transform.parent_ = nullptr;
        ++obj.transform.shapeEdits_;
    }
    // Children first, so no node points at a freed parent.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        o->transform.children_.clear();
        size_t idx = o->sceneIndex_;
        if (idx < objects_.size() && objects_[idx].get() == o) objects_[idx].reset();
    }
    order.clear();
    --destroyDepth_;
    dirty_ = true;
}

// ---- lifecycle delivery ----------------------------------------------------------------

void Scene::OnComponentAttached(Component& c) {
    c.sceneSlot_ = components_.size();
    components_.push_back(&c);
    callMask_.push_back(Component::kCallAll);
    // The 65th slot calls for a second word of bits, the 4097th for a second summary word. The
    // three kinds grow together, so testing the first is enough.
    if (components_.size() > runBits_[0].size() * 64)
        for (int k = 0; k < 3; ++k) {
            runBits_[k].push_back(0);
            if (runBits_[k].size() > runWords_[k].size() * 64) runWords_[k].push_back(0);
        }
    GameObject& go = *c.gameObject_;
    if (go.template_) return;
    if (building_ > 0) {
        pendingCreate_.push_back(&c);
        return;
    }
    // On an inactive object nothing is called yet; DeliverActivation creates the component when
    // the object becomes active. created_ is set before the call, so a nested activation can't
    // create it twice.
    if (go.activeInHierarchy_) {
        c.created_ = true;
        c.OnCreate();
        DeliverEnableState(c);
    }
}

// Only the outermost build delivers. The list is swapped out because OnCreate may open a build of
// its own and fill pendingCreate_ again, and it is turned into ids so that a component destroyed
// meanwhile resolves to null. Those on inactive objects are passed over and wait for
// DeliverActivation.
void Scene::EndBuild() {
    if (--building_ > 0) return;
    ObjectVector<Component*> pending;
    pending.swap(pendingCreate_);
    ObjectVector<ObjectId> ids;
    ids.reserve(pending.size());
    for (Component* c : pending) ids.push_back(c->GetId());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(ObjectRegistry::Resolve(id));
        if (!c || c->created_ || c->destroyPending_ || !c->gameObject_->activeInHierarchy_) continue;
        c->created_ = true;
        c->OnCreate();
        DeliverEnableState(*c);
    }
}

// Compares the state a component should be in with the last one it was told, so a repeated call
// with nothing changed sends nothing. One disabled and enabled again before its start is queued
// twice; RunStarts checks started_ and starts it once.
void Scene::DeliverEnableState(Component& c) {
    GameObject& go = *c.gameObject_;
    bool want = c.created_ && c.enabled_ && go.activeInHierarchy_ && !go.template_ && !go.destroyPending_;
    if (want && !c.enableSent_) {
        c.enableSent_ = true;
        if (!c.started_) startQueue_.push_back(c.GetId());
        SyncRunnable(c);
        c.OnEnable();
    } else if (!want && c.enableSent_) {
        c.enableSent_ = false;
        SyncRunnable(c);
        c.OnDisable();
    }
}

// A component gets its OnCreate here on its object's first activation, before any OnEnable.
// Routines are stopped when the object goes inactive; DeliverEnableState itself leaves them alone.
void Scene::DeliverActivation(GameObject& obj) {
    if (obj.template_) return;
    // Index loop: a call may add components to this object.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (obj.activeInHierarchy_ && !c.created_) {
            if (building_ > 0) continue;   // EndBuild creates it
            c.created_ = true;
            c.OnCreate();
        }
        if (!obj.activeInHierarchy_) StopRoutinesOf(c);
        DeliverEnableState(c);
    }
}

// ---- scenes ----------------------------------------------------------------------------

void Scene::RegisterScene(int buildIndex, SceneBuilder builder) { builders_[buildIndex] = std::move(builder); }

void Scene::LoadScene(int buildIndex) {
    if (!SWELL_ASSERT(builders_.count(buildIndex), "LoadScene: no scene is registered with that build index; the scene stays"))
        return;
    pendingLoad_ = buildIndex;
}

void Scene::LoadNow(int buildIndex) {
    // Cleared first, so a LoadScene made by an unloading call or by the builder stays queued for
    // the next frame.
    pendingLoad_ = -1;
    for (FrameSystem* s : systems_) s->OnSceneUnloaded();
    // Ids rather than pointers, so a root that went during the calls below resolves to null and is
    // skipped.
    ObjectVector<ObjectId> roots;
    for (auto& o : objects_)
        if (o && !o->transform.parent_ && !o->persistent_) roots.push_back(o->GetId());
    // Disable calls for the whole old scene first, then destruction.
    for (ObjectId id : roots)
        if (auto* o = static_cast<GameObject*>(ObjectRegistry::Resolve(id))) {
            ObjectVector<GameObject*> order;
            DestroyTree(*o, order);
            for (GameObject* g : order) {
                g->destroyPending_ = true;
                for (auto& c : g->components_)
                    if (c->enableSent_) { c->enableSent_ = false; SyncRunnable(*c); c->OnDisable(); }
            }
        }
    for (ObjectId id : roots)
        if (auto* o = static_cast<GameObject*>(ObjectRegistry::Resolve(id))) DestroyImmediate(*o);
    Compact();
    activeBuildIndex_ = buildIndex;
    BeginBuild();
    builders_[buildIndex](*this);
    EndBuild();
}

// ---- the frame -------------------------------------------------------------------------

namespace {
constexpr uint8_t kCallOfKind[3] = {Component::kCallUpdate, Component::kCallLateUpdate, Component::kCallFixedUpdate};
bool Runs(uint8_t mask, int kind) {
    const uint8_t want = kCallOfKind[kind] | Component::kRunnable;
    return (mask & want) == want;
}
}  // namespace

// Leaves a hole instead of shifting, so a walk under way keeps its slot numbers. Frame packs them
// when twice the holes exceed the slots by more than 256: with 1000 slots, from 629 holes on.
void Scene::ReleaseSlot(size_t slot) {
    SetMask(slot, 0);   // out of the run lists, if a call still had it there
    components_[slot] = nullptr;
    ++holes_;
}

// Flips a run bit only when the answer for that kind changes, then renews the summary bit of its
// word. Slot 4200 is bit 40 of word 65, and word 65 is bit 1 of summary word 1. Raising the
// version makes the run list stale and tells a walk under way to read the bits again.
void Scene::SetMask(size_t slot, uint8_t mask) {
    const uint8_t old = callMask_[slot];
    callMask_[slot] = mask;
    for (int k = 0; k < 3; ++k)
        if (Runs(old, k) != Runs(mask, k)) {
            const size_t w = slot >> 6;
            const uint64_t word = runBits_[k][w] ^= uint64_t(1) << (slot & 63);
            uint64_t& summary = runWords_[k][w >> 6];
            summary = word ? summary | uint64_t(1) << (w & 63) : summary & ~(uint64_t(1) << (w & 63));
            ++runBitsVersion_[k];
        }
}

// Calls `call` on each running component of the kind, in slot order, for slots below `limit`
// (those attached before the walk began). A call may change who runs: the walk then goes on
// from the first running slot after the one just called, as things stand after the call.
template <class Call>
void Scene::Walk(int kind, size_t limit, Call call) {
    if (runListVersion_[kind] != runBitsVersion_[kind]) RebuildRunList(kind);
    const uint64_t version = runBitsVersion_[kind];
    const uint64_t& current = runBitsVersion_[kind];
    const RunEntry* e = runList_[kind].data();
    const RunEntry* const end = e + runList_[kind].size();
    // The list's slots are below `limit`: slots attached since it was built are not running
    // yet, and packing the slots changes the version.
    for (; e != end; ++e) {
        const size_t slot = e->slot;
        // Each call's first read is its component's table: asked for a few calls ahead, it is
        // there when the call comes (a prefetch of memory freed meanwhile reads nothing).
        if (end - e > 8) __builtin_prefetch(e[8].component);
        call(e->component);
        if (current != version) return WalkBits(kind, limit, slot + 1, call);
    }
}

// The same from `fromSlot` on, by the bits as they stand after each call.
template <class Call>
void Scene::WalkBits(int kind, size_t limit, size_t fromSlot, Call call) {
    const auto& bits = runBits_[kind];     // both may grow during a call
    const auto& words = runWords_[kind];
    uint64_t version = runBitsVersion_[kind];
    size_t w = fromSlot >> 6, nextWord = w + 1;
    // From slot 70 on, word 1 loses its bits 0 to 5. A start past the last word gives 0 and goes
    // on to the summary.
    uint64_t word = w < bits.size() ? bits[w] & (~uint64_t(0) << (fromSlot & 63)) : 0;   // the bits of word w not yet walked
    for (;;) {
        while (word == 0) {   // on to the next word with a bit set, by the summary
            size_t sw = nextWord >> 6;
            if (sw >= words.size()) return;
            // Hides the summary bits of words already walked; the inner loop then passes 64 empty
            // words at a time.
            uint64_t s = words[sw] & (~uint64_t(0) << (nextWord & 63));
            while (s == 0) {
                if (++sw >= words.size()) return;
                s = words[sw];
            }
            w = (sw << 6) + size_t(__builtin_ctzll(s));
            word = bits[w];
            nextWord = w + 1;
        }
        const size_t slot = (w << 6) + size_t(__builtin_ctzll(word));
        // Slots come in ascending order, so the first one at the limit ends the walk: components
        // attached during it wait for the next.
        if (slot >= limit) return;
        word &= word - 1;
        if (Component* c = components_[slot]) call(c);
        // The cached word may be out of date, so it is read again without the bits up to this
        // slot. After slot 69 that leaves bits 6 and up of word 1. Bit 63 is handled apart, as a
        // shift by 64 is undefined. A component that starts to run at a lower slot isn't called in
        // this walk.
        if (runBitsVersion_[kind] != version) {
            version = runBitsVersion_[kind];
            const unsigned bit = unsigned(slot & 63);
            word = bit == 63 ? 0 : bits[w] & (~uint64_t(0) << (bit + 1));
        }
    }
}

void Scene::RebuildRunList(int kind) {
    auto& list = runList_[kind];
    list.clear();
    const auto& bits = runBits_[kind];
    for (size_t w = 0; w < bits.size(); ++w)
        for (uint64_t word = bits[w]; word; word &= word - 1) {
            const size_t slot = (w << 6) + size_t(__builtin_ctzll(word));
            if (Component* c = components_[slot]) list.push_back({c, slot});
        }
    runListVersion_[kind] = runBitsVersion_[kind];
}

void Scene::RunStarts() {
    // Components enabled by a start call start in the same pass.
    while (!startQueue_.empty()) {
        // Start calls queue into the emptied startQueue_ while this batch is walked, so the loop's
        // vector doesn't change under it.
        std::swap(startQueue_, startBatch_);
        for (ObjectId id : startBatch_) {
            auto* c = static_cast<Component*>(ObjectRegistry::Resolve(id));
            // A component disabled since it was queued is dropped here; DeliverEnableState queues
            // it again when it is enabled.
            if (c && !c->started_ && c->enableSent_) {
                c->started_ = true;
                SyncRunnable(*c);
                c->OnStart();
            }
        }
        startBatch_.clear();
    }
}

// The load comes before the start calls, so a new level's components can start and update in the
// frame that loads it. Destruction comes after rendering, so an object passed to Destroy during
// the frame stays in memory until the updates, routines and systems are through.
void Scene::Frame(float unscaledDt) {
    Time::BeginFrame(unscaledDt);
    if (pendingLoad_ >= 0) LoadNow(pendingLoad_);
    RunStarts();
    for (FrameSystem* s : systems_) s->BeforePhysics();

    physicsAccumulator_ += Time::DeltaTime();
    int steps = 0;
    // kEps lets a sum of frame times that falls a rounding error short still count as a full step.
    // A rest of less than one step carries over to the next frame.
    while (physicsAccumulator_ + kEps >= Time::kFixedStep && steps < maxPhysicsStepsPerFrame) {
        Time::SetInFixedStep(true);
            Walk(2, components_.size(), [](Component* c) { c->OnFixedUpdate(); });
        for (FrameSystem* s : systems_) s->PhysicsStep();
        Time::SetInFixedStep(false);
        physicsAccumulator_ -= Time::kFixedStep;
        ++steps;
    }
    if (steps == maxPhysicsStepsPerFrame && physicsAccumulator_ > Time::kFixedStep)
        physicsAccumulator_ = 0;   // a long stall: drop the backlog rather than spiral

    Walk(0, components_.size(), [](Component* c) { c->OnUpdate(); });
    RunRoutines();
    RunTimedCalls();
    Walk(1, components_.size(), [](Component* c) { c->OnLateUpdate(); });
    for (FrameSystem* s : systems_) s->Render();
    RunPendingDestroys();
    // Holes are skipped by every walk; packing them is a pass over all slots, so it waits
    // until they are many (a scene load packs at once).
    if (dirty_ && holes_ * 2 > components_.size() + 256) Compact();
}

// Delayed requests that are due join pendingDestroy_ and are carried out in this same pass, after
// the components. An id cleared to none marks its entry for erasing.
void Scene::RunPendingDestroys() {
    double now = Time::Now();
    for (auto& d : delayedDestroy_)
        if (now + kEps >= d.due) {
            if (auto* o = static_cast<GameObject*>(ObjectRegistry::Resolve(d.id))) Destroy(*o);
            d.id = {};
        }
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return d.id.IsNone(); });

    if (!pendingComponentDestroy_.empty()) {
        // Ids are copied out and the queue emptied before the calls, so a component destroyed from
        // OnDisable or OnDestroy is queued for the next frame.
        std::vector<ObjectId>& ids = idScratch_;
        ids.clear();
        for (Component* c : pendingComponentDestroy_) ids.push_back(c->GetId());
        pendingComponentDestroy_.clear();
        for (ObjectId id : ids) {
            auto* c = static_cast<Component*>(ObjectRegistry::Resolve(id));
            if (!c) continue;   // went with its object
            if (c->enableSent_) { c->enableSent_ = false; SyncRunnable(*c); c->OnDisable(); }
            if (c->created_) c->OnDestroy();
            StopRoutinesOf(*c);
            CancelCallsOf(*c);
            if (c->sceneSlot_ < components_.size() && components_[c->sceneSlot_] == c) ReleaseSlot(c->sceneSlot_);
            auto& list = c->gameObject_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
            dirty_ = true;
        }
    }
    // Destruction calls may ask for more destruction; those go too, in order.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (auto* o = static_cast<GameObject*>(ObjectRegistry::Resolve(pendingDestroy_[i]))) DestroyImmediate(*o);
    pendingDestroy_.clear();
}

// Closes the holes in order: A, hole, B becomes A, B, and B's sceneIndex_ goes from 2 to 1. The
// entries cut off by the resize are empty by then, so no object is destroyed.
void Scene::PackObjects() {
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r)
        if (objects_[r]) {
            objects_[r]->sceneIndex_ = w;
            if (w != r) objects_[w] = std::move(objects_[r]);
            ++w;
        }
    objects_.resize(w);
}

// Renumbers slots, so it runs between walks: in LoadNow before the new level is built and at the
// end of Frame.
void Scene::Compact() {
    PackObjects();
    // Slots keep their order; the run bits are laid out again from the packed masks.
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r)
        if (Component* c = components_[r]) {
            c->sceneSlot_ = w;
            callMask_[w] = callMask_[r];
            components_[w++] = c;
        }
    components_.resize(w);
    callMask_.resize(w);
    for (int k = 0; k < 3; ++k) {
        auto& bits = runBits_[k];
        bits.assign((w + 63) / 64, 0);
        for (size_t slot = 0; slot < w; ++slot)
            if (Runs(callMask_[slot], k)) bits[slot >> 6] |= uint64_t(1) << (slot & 63);
        auto& words = runWords_[k];
        words.assign((bits.size() + 63) / 64, 0);
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) words[i >> 6] |= uint64_t(1) << (i & 63);
        // The run lists still hold the old slots; the new version makes Walk rebuild them.
        ++runBitsVersion_[k];
    }
    holes_ = 0;
    dirty_ = false;
}

void Scene::RemoveSystem(FrameSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

// ---- routines and delayed calls --------------------------------------------------------

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    if (!owner.gameObject_->activeInHierarchy_ || owner.gameObject_->template_) {
        Log::Error("a routine can't start on an inactive object", owner.gameObject_);
        h.destroy();
        return 0;
    }
    RoutineHandle id = ++lastRoutine_;
    owner.hadRoutine_ = true;
    // Listed before its first step, so the step can stop its own routine; running keeps
    // RunRoutines from destroying the frame while it executes.
    routines_.push_back({h, owner.GetId(), id, false, true});
    h.resume();   // the first step runs at once
    // The step may have started other routines and moved the vector, so the entry is looked up
    // again by id.
    for (auto& s : routines_)
        if (s.id == id) {
            s.running = false;
            if (h.done() || h.promise().wait == WaitKind::None) s.dead = true;
            break;
        }
    return id;
}

// Only marks the entry, since the routine may be stopping itself; RunRoutines destroys the frame
// later.
void Scene::StopRoutine(RoutineHandle id) {
    if (id == 0) return;
    for (auto& s : routines_)
        if (s.id == id) s.dead = true;
}

void Scene::StopRoutinesOf(const Component& owner) {
    if (!owner.hadRoutine_) return;
    ObjectId oid = owner.GetId();
    for (auto& s : routines_)
        if (s.owner == oid) s.dead = true;
}

size_t Scene::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& s : routines_) n += !s.dead;
    return n;
}

void Scene::RunRoutines() {
    const int64_t frame = Time::FrameCount();
    const double now = Time::Now();
    // Routines started during this pass are added past n and wait for the next one. Nothing is
    // erased before the loop ends, so the indices hold.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].dead) continue;
        if (!ObjectRegistry::Resolve(routines_[i].owner)) { routines_[i].dead = true; continue; }
        Routine::Handle h = routines_[i].h;
        auto& p = h.promise();
        // A wait begun in frame 10 can't end before frame 11, even with zero seconds.
        bool ready = p.waitFrame < frame &&
                     (p.wait == WaitKind::Frame || (p.wait == WaitKind::Seconds && now + kEps >= p.wakeAt));
        if (!ready) continue;
        routines_[i].running = true;
        h.resume();   // may start routines: routines_ can grow
        routines_[i].running = false;
        if (h.done() || h.promise().wait == WaitKind::None) routines_[i].dead = true;
    }
    bool anyDead = false;
    for (auto& s : routines_)
        if (s.dead && !s.running) { s.h.destroy(); s.h = {}; anyDead = true; }
    if (anyDead) std::erase_if(routines_, [](const RoutineSlot& s) { return !s.h; });
}

// A call added while RunTimedCalls is under way goes to newCalls_, because growing calls_ could
// move the function being run. A period of zero or less makes a repeating call run once.
void Scene::CallLater(Component& owner, std::function<void()> fn, float delay, float period, bool repeating) {
    owner.hadCall_ = true;
    TimedCall c{owner.GetId(), Time::Now() + delay, period, repeating && period > 0, false, std::move(fn)};
    (runningCalls_ ? newCalls_ : calls_).push_back(std::move(c));
}

// Only marks entries; erasing here could destroy the function that is asking for the cancel.
void Scene::CancelCallsOf(const Component& owner) {
    if (!owner.hadCall_) return;
    ObjectId oid = owner.GetId();
    for (auto& c : calls_)
        if (c.owner == oid) c.dead = true;
    for (auto& c : newCalls_)
        if (c.owner == oid) c.dead = true;
}

void Scene::RunTimedCalls() {
    if (calls_.empty()) return;
    const double now = Time::Now();
    runningCalls_ = true;
    bool anyDead = false;
    for (size_t i = 0; i < calls_.size(); ++i) {
        TimedCall& c = calls_[i];
        if (c.dead) { anyDead = true; continue; }
        if (!ObjectRegistry::Resolve(c.owner)) { c.dead = anyDead = true; continue; }
        if (now + kEps < c.due) continue;
        // The due time or dead flag is settled before the call, so a cancel from inside it stands.
        // An entry runs at most once a frame: due at 1.0 with a period of 0.1 and seen at 1.25, it
        // runs once, is due at 1.1 and runs again next frame.
        if (c.repeating)
            c.due += c.period;   // keep the remainder so a repeating call does not drift
        else
            c.dead = anyDead = true;
        c.fn();
    }
    runningCalls_ = false;
    if (anyDead) std::erase_if(calls_, [](const TimedCall& c) { return c.dead; });
    if (!newCalls_.empty()) {
        for (auto& c : newCalls_) calls_.push_back(std::move(c));
        newCalls_.clear();
    }
}

}  // namespace swell
