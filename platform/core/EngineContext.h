// Everything the engine keeps for a running game in one object: clocks, the shared random
// generator, the pointer, the display, render settings, the object registry and which scene
// and trigger world are running. A Runtime owns one and makes it current; the static-looking
// accessors (Time::DeltaTime(), Random::Range(), Input::IsHeld(), ...) read the current one.
// - Two runtimes can live in one process: each steps with its own context made current
//   (Runtime::MakeCurrent, done by the loops that step it).
// - Without any runtime the process default context is current, so code and tests that
//   never build one still work. It is made before the statics of any file that includes this
//   header (the EngineContextBoot below, one per file), so Current() never checks for none.
// - Main thread only. This is the one place in the engine layer with process-wide mutable
//   state: the pointer to the current context, and the serial that keeps object ids unique
//   in the process (so a reference kept from one runtime never finds an object of another).
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace swell {

class Object;
class Scene;
class TriggerWorld;
class RefRemapScope;
class RectTransform;
class ObjectMemory;

struct TimeState {
    float delta = 0, unscaledDelta = 0, scale = 1, maxDelta = 1.0f / 3.0f;
    double now = 0, unscaledNow = 0;
    int64_t frame = 0;
    bool inFixedStep = false;
    float deltaNow = 0;   // what DeltaTime() returns: the fixed step inside a physics step, else delta
};

struct RandomState {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x1234567u};
};

struct InputState {
    bool held = false, wentDown = false, wentUp = false, pendingDown = false, pendingUp = false;
    float x = 0, y = 0;
};

struct ScreenState {
    int width = 720, height = 1280;           // the display, in pixels
    int renderWidth = 0, renderHeight = 0;    // 0: render at the display size
    bool fullScreen = true;
};

// Linear fog and the light; a fresh context has the defaults.
struct RenderSettingsState {
    bool fog = true;
    Color fogColor = Color::Hex(0xBFE6FF);
    float fogStartDistance = 120;
    float fogEndDistance = 420;
    Vector3 lightDirection{-0.35f, -0.85f, -0.4f};   // towards the ground
    Color ambient = Color(0.55f, 0.6f, 0.7f);
    float particleBudget01 = 1.0f;   // share of every particle system's maxParticles allowed
};

// Room at each edge of the screen that the UI keeps clear.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;   // pixels
};

// The UI's drawing surface and the rects that take the pointer.
struct CanvasState {
    Vector2 surface{720, 1280};               // pixels the UI is laid out in (the frame being drawn)
    ScreenInsets safeArea;                    // pixels at each edge the UI keeps clear
    std::vector<RectTransform*> enabledRects;  // in enable order
};

struct ObjectRegistryState {
    struct Slot { Object* object = nullptr; uint32_t generation = 0; };
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t live = 0;
};

// --- Per-game state slots (the game's statics and a few engine layers' records) ------------
// One value of each type per context, made with its defaults on first use and destroyed with
// the context. A new runtime's context starts from copies of the slots of the context current
// when it is built (as it starts from that seed), so state set up before building a game
// carries into it, and two games never share one. Read them through ContextState<T>() and
// ContextValue (platform/core/ContextValue.h). Types must be copyable (an Event copies empty).
// Values are made in room the context holds (kRoomBytes), so a first use in the middle of a
// race allocates nothing; only a value that does not fit goes to the heap.
class ContextSlots {
public:
    ContextSlots();
    ~ContextSlots();
    ContextSlots(const ContextSlots&) = delete;
    ContextSlots& operator=(const ContextSlots&) = delete;

    template <class T>
    T& Get() {
        const size_t i = IndexOf<T>();
        if (i < slots_.size() && slots_[i].value) return *static_cast<T*>(slots_[i].value);
        return *static_cast<T*>(Make(i, &TypeOps<T>::kOps, nullptr));
    }
    // Every slot replaced by a copy of `from`'s; slots `from` never made are dropped.
    void CopyFrom(const ContextSlots& from);

    static constexpr size_t kRoomBytes = 4096;   // the shipped game's slots take under half
    static constexpr size_t kSlotTypes = 64;     // room in the index; more types grow it

private:
    struct Ops {
        size_t size, align;
        void (*make)(void* at, const void* from);   // a copy of `from`, or a default value for nullptr
        void (*destroy)(void*);
    };
    template <class T>
    struct TypeOps {
        static void Make(void* at, const void* from) {
            if (from) new (at) T(*static_cast<const T*>(from));
            else new (at) T();
        }
        static void Destroy(void* p) { static_cast<T*>(p)->~T(); }
        static constexpr Ops kOps{sizeof(T), alignof(T), &Make, &Destroy};
    };
    struct Slot {
        void* value = nullptr;
        const Ops* ops = nullptr;
        bool onHeap = false;
    };
    // 0, 1, 2, ...: one index per type, the same in every context of the process.
    template <class T>
    static size_t IndexOf() {
        static const size_t index = nextIndex_++;
        return index;
    }
    void* Make(size_t index, const Ops* ops, const void* from);
    void Clear();

    std::vector<Slot> slots_;
    size_t used_ = 0;   // bytes of room_ handed out
    alignas(std::max_align_t) unsigned char room_[kRoomBytes];
    static inline size_t nextIndex_ = 0;
};
// --- end of the per-game state slots ---------------------------------------------------------

class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    static EngineContext& Current() { return *current_; }
    // Makes `c` current (nullptr: the process default) and returns the one that was.
    static EngineContext* MakeCurrent(EngineContext* c);
    static EngineContext& ProcessDefault();
    // 1, 2, 3, ...: the generation part of each new object id.
    static uint32_t NextObjectSerial() { return ++lastObjectSerial_; }

    TimeState time;
    RandomState random;
    InputState input;
    ScreenState screen;
    RenderSettingsState render;
    CanvasState canvas;
    ObjectRegistryState objects;
    Scene* scene = nullptr;                    // the running scene
    TriggerWorld* triggers = nullptr;          // its trigger detection
    RefRemapScope* refRemap = nullptr;         // the copy being made by Instantiate, if any
    ContextSlots slots;                        // per-game state (see ContextSlots)

    // ---- object memory (ObjectMemory.h): the blocks of objects, components and their lists,
    // kept across scene loads. Owned; it outlives the context while blocks are still out.
    ObjectMemory* memory = nullptr;

private:
    friend struct EngineContextBoot;
    static inline EngineContext* current_ = nullptr;   // set by the first EngineContextBoot
    static inline uint32_t lastObjectSerial_ = 0;
};

// The first one made in the process makes the process default context (and makes it
// current); the last one to go ends it. One is defined in every file that includes this.
struct EngineContextBoot {
    EngineContextBoot();
    ~EngineContextBoot();
    EngineContextBoot(const EngineContextBoot&) = delete;
    EngineContextBoot& operator=(const EngineContextBoot&) = delete;
};
static const EngineContextBoot engineContextBoot;

// Makes a context current for a scope and puts the previous one back at its end.
class ContextScope {
public:
    explicit ContextScope(EngineContext& c) : previous_(EngineContext::MakeCurrent(&c)) {}
    ~ContextScope() { EngineContext::MakeCurrent(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    EngineContext* previous_;
};

}  // namespace swell
