// Base of everything a Ref can point at: game objects and components.
// - Every object gets an id on construction (copies get a new one) that is never reused
//   in the process: slots are recycled but each reuse bumps the slot's generation.
// - ObjectRegistry::Resolve(id) gives the live object or nullptr once it is destroyed.
// - The registry is the current EngineContext's: ids are unique within one running game.
// - Objects are allocated from the context's ObjectMemory (kept across scene loads).
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/ObjectMemory.h"

namespace swell {

struct ObjectId {
    uint32_t index = 0;        // slot + 1; zero means none
    uint32_t generation = 0;
    constexpr bool IsNone() const { return index == 0; }
    constexpr uint64_t Value() const { return (uint64_t(generation) << 32) | index; }
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool operator<(const ObjectId& o) const { return Value() < o.Value(); }
};

// A string in object memory: a reloaded level names its objects and writes its labels in the
// last level's blocks.
using ObjectString = std::basic_string<char, std::char_traits<char>, ObjectAllocator<char>>;
using ObjectName = ObjectString;

class Object {
public:
    Object();
    Object(const Object& other);   // a copy is a new object with a new id
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId GetId() const { return id_; }
    uint64_t GetInstanceId() const { return id_.Value(); }

    // Game objects and components live in the context's object memory, which keeps its
    // blocks across scene loads (ObjectMemory.h).
    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectMemory::Free(p, size); }
    // Over-aligned kinds (none today) keep the system heap.
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::align_val_t a) noexcept { ::operator delete(p, a); }

private:
    ObjectId id_;
};

// `base`, then `suffix`, then `number` when it is not negative ("Player1Columns" "_" 7 gives
// "Player1Columns_7"), put together in object memory: builders name many objects alike.
ObjectName JoinName(std::string_view base, std::string_view suffix, int number = -1);

class ObjectRegistry {
public:
    static ObjectId Register(Object* obj);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        const auto& slots = EngineContext::Current().objects.slots;
        if (id.index - 1u >= slots.size()) return nullptr;   // index 0 (none) wraps past any size
        const auto& s = slots[id.index - 1];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return EngineContext::Current().objects.live; }
};

}  // namespace swell
