/*
 * Gives each Object an id when it is built and frees its slot when it is destroyed. Both steps use
 * the registry of the current EngineContext, so an object must die under the context it was built
 * in.
 */
#include "platform/core/Object.h"

#include <charconv>

namespace swell {

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::Object(const Object&) : id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(id_); }

ObjectId ObjectRegistry::Register(Object* obj) {
    ObjectRegistryState& r = EngineContext::Current().objects;
    auto& slots_ = r.slots;
    auto& free_ = r.free;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slots_.push_back({});
        slot = uint32_t(slots_.size() - 1);
    }
    // Taken only after the push_back above, which may move the slots.
    auto& s = slots_[slot];
    s.generation = EngineContext::NextObjectSerial();   // unique in the process: no id is ever handed out twice
    s.object = obj;
    ++r.live;
    return {slot + 1, s.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    ObjectRegistryState& r = EngineContext::Current().objects;
    auto& slots_ = r.slots;
    if (id.index == 0 || id.index > slots_.size()) return;
    auto& s = slots_[id.index - 1];
    // Stops a stale or repeated id, which would otherwise free a slot twice or clear its new
    // owner.
    if (s.generation != id.generation || !s.object) return;
    s.object = nullptr;
    s.generation = 0;   // stale ids stop resolving at once
    r.free.push_back(id.index - 1);
    --r.live;
}

ObjectName JoinName(std::string_view base, std::string_view suffix, int number) {
    char digits[16];
    size_t count = 0;
    // A negative number leaves count at 0, so digits is never read.
    if (number >= 0) count = size_t(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    ObjectName name;
    name.reserve(base.size() + suffix.size() + count);
    name.append(base).append(suffix).append(digits, count);
    return name;
}

}  // namespace swell
