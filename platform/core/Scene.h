// The running world: every game object (the loaded scene's, the ones kept across scene
// loads, and templates), the frame loop, routines, delayed calls and scene loading.
//
// One Scene is current at a time (Scene::Current()); the free functions below use it so
// game code reads like a component engine's. Structure changes made while the frame walks
// components are safe: new components join the walk next frame, destruction is deferred
// to the end of the frame (the object still answers until then).
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace swell {

// Hooks for the engine's other parts (physics, pointer input, render); all optional.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeforePhysics() {}   // pointer events
    virtual void PhysicsStep() {}     // after the step's OnFixedUpdate calls
    virtual void Render() {}
    virtual void OnSceneUnloaded() {}
};

using SceneBuilder = std::function<void(Scene&)>;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current() { return EngineContext::Current().scene; }

    // Objects
    GameObject& CreateObject(std::string_view name, GameObject* parent = nullptr);
    GameObject& CreateTemplate(std::string_view name, GameObject* parent = nullptr);
    // Deep copy of `original` (components, children); Refs inside it point into the copy.
    // The copy is an active scene object unless made under a template parent.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);
    void Destroy(GameObject& obj, float delaySeconds = 0);
    void Destroy(Component& c);
    void DontDestroyOnLoad(GameObject& obj);
    GameObject* FindObjectByName(std::string_view name) const;   // active scene objects only
    template <class T>
    T* FindComponentInScene() const {
        for (auto& o : objects_)
            if (o && !o->template_ && o->activeInHierarchy_ && !o->destroyPending_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T, class Alloc>
    void FindComponentsInScene(std::vector<T*, Alloc>& out) const {
        for (auto& o : objects_)
            if (o && !o->template_ && o->activeInHierarchy_ && !o->destroyPending_) o->GetComponents(out);
    }
    size_t ObjectCount() const;   // live non-template objects

    // Scene build scope: creation calls of components added inside it wait for its end,
    // so the builder can set their fields first. Scene loads run their builder inside one.
    void BeginBuild() { ++building_; }
    void EndBuild();

    // Scenes by build index; a load takes effect at the start of the next frame.
    void RegisterScene(int buildIndex, SceneBuilder builder);
    void LoadScene(int buildIndex);
    int ActiveSceneBuildIndex() const { return activeBuildIndex_; }
    bool LoadPending() const { return pendingLoad_ >= 0; }

    // The frame: see Component.h for the order.
    void Frame(float unscaledDt);
    void AddSystem(FrameSystem* s) { systems_.push_back(s); }
    void RemoveSystem(FrameSystem* s);
    int maxPhysicsStepsPerFrame = 8;

    // Routines and delayed calls (through Component's methods).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(const Component& owner);
    void CallLater(Component& owner, std::function<void()> fn, float delay, float period, bool repeating);
    void CancelCallsOf(const Component& owner);
    size_t RunningRoutineCount() const;

    // Used by GameObject and Component.
    void OnComponentAttached(Component& c);
    void DeliverEnableState(Component& c);
    void DeliverActivation(GameObject& obj);
    void DestroyImmediate(GameObject& obj);
    void SyncRunnable(const Component& c) {
        if (c.sceneSlot_ >= callMask_.size() || components_[c.sceneSlot_] != &c) return;
        uint8_t m = callMask_[c.sceneSlot_];
        SetMask(c.sceneSlot_, c.started_ && c.enableSent_ ? uint8_t(m | Component::kRunnable) : uint8_t(m & ~Component::kRunnable));
    }
    void ClearCall(size_t slot, uint8_t call) { if (slot < callMask_.size()) SetMask(slot, uint8_t(callMask_[slot] & ~call)); }

private:
    void LoadNow(int buildIndex);
    void RunStarts();
    void RunRoutines();
    void RunTimedCalls();
    void RunPendingDestroys();
    void Compact();
    void PackObjects();
    // The lists of a build, a copy or a load live in the context's object memory, so a
    // reload reuses the blocks of the last one (ObjectMemory.h).
    using IdRemap = std::map<uint64_t, ObjectId, std::less<uint64_t>, ObjectAllocator<std::pair<const uint64_t, ObjectId>>>;
    GameObject& CloneRecursive(const GameObject& src, GameObject* parent, bool asTemplate,
                               IdRemap& remap, ObjectVector<Component*>& created);
    void DestroyTree(GameObject& obj, ObjectVector<GameObject*>& order);

    Scene* previous_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;   // attach order; nulls compacted at frame end
    std::vector<uint8_t> callMask_;         // per slot: which per-frame calls it may have
    // Per call kind (update, late update, fixed update): one bit per slot, set while the slot
    // is running and has that call, so the walks touch only those and a change costs one bit.
    // A summary bit per word tells the words with any bit set; a version bumps on each change,
    // so a walk knows to read its word again.
    std::vector<uint64_t> runBits_[3];
    std::vector<uint64_t> runWords_[3];
    uint64_t runBitsVersion_[3] = {};
    // Per call kind, the running components in slot order as the bits stood at a version:
    // a walk over an unchanged version reads this list instead of the bits.
    struct RunEntry { Component* component; size_t slot; };
    std::vector<RunEntry> runList_[3];
    uint64_t runListVersion_[3] = {~uint64_t(0), ~uint64_t(0), ~uint64_t(0)};
    void RebuildRunList(int kind);
    void SetMask(size_t slot, uint8_t mask);
    void ReleaseSlot(size_t slot);
    size_t holes_ = 0;                 // released slots not yet packed
    template <class Call> void Walk(int kind, size_t limit, Call call);
    template <class Call> void WalkBits(int kind, size_t limit, size_t fromSlot, Call call);
    ObjectVector<Component*> pendingCreate_;
    std::vector<ObjectId> startQueue_, startBatch_;   // enabled, not yet started
    int building_ = 0;
    bool dirty_ = false;

    struct RoutineSlot {
        Routine::Handle h;
        ObjectId owner;
        RoutineHandle id = 0;
        bool dead = false;
        bool running = false;
    };
    std::vector<RoutineSlot> routines_;
    RoutineHandle lastRoutine_ = 0;

    struct TimedCall {
        ObjectId owner;
        double due = 0;
        float period = 0;
        bool repeating = false;
        bool dead = false;
        std::function<void()> fn;
    };
    std::vector<TimedCall> calls_;
    std::vector<TimedCall> newCalls_;
    bool runningCalls_ = false;

    struct DelayedDestroy { ObjectId id; double due; };
    std::vector<ObjectId> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Component*> pendingComponentDestroy_;

    std::map<int, SceneBuilder> builders_;
    int activeBuildIndex_ = -1;
    int pendingLoad_ = -1;
    std::vector<FrameSystem*> systems_;
    double physicsAccumulator_ = 0;
    std::deque<ObjectVector<GameObject*>> orderScratch_;   // one per nesting depth of DestroyImmediate; stable refs
    size_t destroyDepth_ = 0;
    std::vector<ObjectId> idScratch_;
};

// Free functions over the current scene, for game code.
inline GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return Scene::Current()->Instantiate(original, parent);
}
inline GameObject& Instantiate(const GameObject& original, Vector3 pos, Quaternion rot, GameObject* parent = nullptr) {
    return Scene::Current()->Instantiate(original, pos, rot, parent);
}
inline void Destroy(GameObject& obj, float delaySeconds = 0) { Scene::Current()->Destroy(obj, delaySeconds); }
inline void Destroy(Component& c) { Scene::Current()->Destroy(c); }
inline GameObject* FindObjectByName(std::string_view name) { return Scene::Current()->FindObjectByName(name); }
template <class T> T* FindComponentInScene() { return Scene::Current()->template FindComponentInScene<T>(); }
inline void DontDestroyOnLoad(GameObject& obj) { Scene::Current()->DontDestroyOnLoad(obj); }

// Scene loading by build index.
class SceneManager {
public:
    static void LoadScene(int buildIndex) { Scene::Current()->LoadScene(buildIndex); }
    static int ActiveSceneBuildIndex() { return Scene::Current()->ActiveSceneBuildIndex(); }
};

}  // namespace swell
