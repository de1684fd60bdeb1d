#include "platform/core/Object.h"

namespace swell {

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::Object(std::string objectName) : name(std::move(objectName)), id_(ObjectRegistry::Register(this)) {}
Object::Object(const Object& other) : name(other.name), id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(id_); }

ObjectId ObjectRegistry::Register(Object* obj) {
    if (slots_.capacity() == 0) {   // room for a level's worth up front: no growth mid-race
        slots_.reserve(8192);
        free_.reserve(8192);
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slots_.push_back({});
        slot = uint32_t(slots_.size() - 1);
    }
    Slot& s = slots_[slot];
    ++s.generation;   // starts at 1; a recycled slot never hands out an old (index, generation)
    s.object = obj;
    ++live_;
    return {slot + 1, s.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    if (id.index == 0 || id.index > slots_.size()) return;
    Slot& s = slots_[id.index - 1];
    if (s.generation != id.generation || !s.object) return;
    s.object = nullptr;
    ++s.generation;   // stale ids stop resolving at once
    free_.push_back(id.index - 1);
    --live_;
}

}  // namespace swell
