#include "platform/core/EngineContext.h"

namespace swell {

EngineContext& EngineContext::ProcessDefault() {
    static EngineContext c;
    return c;
}

EngineContext::EngineContext() {
    objects.slots.reserve(8192);   // room for a level's worth up front: no growth mid-race
    objects.free.reserve(8192);
    canvas.enabledRects.reserve(256);
}

EngineContext::~EngineContext() {
    if (current_ == this) current_ = nullptr;
}

EngineContext* EngineContext::MakeCurrent(EngineContext* c) {
    EngineContext* was = current_;
    current_ = c;
    return was;
}

}  // namespace swell

// --- Per-game state slots ---------------------------------------------------------------------
namespace swell {

ContextSlots::~ContextSlots() { Clear(); }

void ContextSlots::Clear() {
    for (size_t i = slots_.size(); i-- > 0;)   // the last made first
        if (slots_[i].value) slots_[i].ops->destroy(slots_[i].value);
    slots_.clear();
}

void* ContextSlots::Make(size_t index, const Ops* ops, const void* from) {
    if (index >= slots_.size()) slots_.resize(index + 1);
    Slot& slot = slots_[index];
    if (slot.value) slot.ops->destroy(slot.value);
    slot.value = ops->make(from);
    slot.ops = ops;
    return slot.value;
}

void ContextSlots::CopyFrom(const ContextSlots& from) {
    if (&from == this) return;
    Clear();
    slots_.reserve(from.slots_.size());
    for (size_t i = 0; i < from.slots_.size(); ++i)
        if (const Slot& s = from.slots_[i]; s.value) Make(i, s.ops, s.value);
}

}  // namespace swell
