#include "platform/core/EngineContext.h"

#include <utility>

#include "platform/core/ObjectMemory.h"

namespace swell {

namespace {
int bootCount = 0;   // zero before any file's statics are made
alignas(EngineContext) unsigned char processDefault[sizeof(EngineContext)];
}  // namespace

EngineContextBoot::EngineContextBoot() {
    if (bootCount++ > 0) return;
    // Current while it is made: making it allocates, which may ask for the current context.
    EngineContext::current_ = reinterpret_cast<EngineContext*>(processDefault);
    new (processDefault) EngineContext;
}

EngineContextBoot::~EngineContextBoot() {
    if (--bootCount > 0) return;
    EngineContext& d = EngineContext::ProcessDefault();
    EngineContext::current_ = &d;   // torn down as the current one, as it was made
    d.~EngineContext();
}

EngineContext& EngineContext::ProcessDefault() { return *std::launder(reinterpret_cast<EngineContext*>(processDefault)); }

EngineContext::EngineContext() : memory(new ObjectMemory) {
    objects.slots.reserve(8192);   // room for a level's worth up front: no growth mid-race
    objects.free.reserve(8192);
    canvas.enabledRects.reserve(256);
}

EngineContext::~EngineContext() {
    std::exchange(memory, nullptr)->Release();
    if (current_ == this && this != &ProcessDefault()) current_ = &ProcessDefault();
}

EngineContext* EngineContext::MakeCurrent(EngineContext* c) {
    EngineContext* was = current_;
    current_ = c ? c : &ProcessDefault();
    return was;
}

}  // namespace swell

// --- Per-game state slots ---------------------------------------------------------------------
namespace swell {

ContextSlots::ContextSlots() { slots_.reserve(kSlotTypes); }

ContextSlots::~ContextSlots() { Clear(); }

void ContextSlots::Clear() {
    for (size_t i = slots_.size(); i-- > 0;) {   // the last made first
        Slot& slot = slots_[i];
        if (!slot.value) continue;
        slot.ops->destroy(slot.value);
        if (slot.onHeap) ::operator delete(slot.value, std::align_val_t(slot.ops->align));
    }
    slots_.clear();
    used_ = 0;
}

void* ContextSlots::Make(size_t index, const Ops* ops, const void* from) {
    if (index >= slots_.size()) slots_.resize(index + 1);
    Slot& slot = slots_[index];
    const size_t at = (used_ + ops->align - 1) / ops->align * ops->align;
    slot.onHeap = at + ops->size > kRoomBytes || ops->align > alignof(std::max_align_t);
    if (slot.onHeap) {
        slot.value = ::operator new(ops->size, std::align_val_t(ops->align));
    } else {
        slot.value = room_ + at;
        used_ = at + ops->size;
    }
    slot.ops = ops;
    ops->make(slot.value, from);
    return slot.value;
}

void ContextSlots::CopyFrom(const ContextSlots& from) {
    if (&from == this) return;
    Clear();
    for (size_t i = 0; i < from.slots_.size(); ++i)
        if (const Slot& s = from.slots_[i]; s.value) Make(i, s.ops, s.value);
}

}  // namespace swell
