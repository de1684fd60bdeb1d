#include "platform/core/EngineContext.h"

#include <utility>

#include "platform/core/ObjectMemory.h"

namespace swell {

EngineContext& EngineContext::ProcessDefault() {
    static EngineContext c;
    return c;
}

EngineContext::EngineContext() : memory(new ObjectMemory) {
    objects.slots.reserve(8192);   // room for a level's worth up front: no growth mid-race
    objects.free.reserve(8192);
    canvas.enabledRects.reserve(256);
}

EngineContext::~EngineContext() {
    std::exchange(memory, nullptr)->Release();
    if (current_ == this) current_ = nullptr;
}

EngineContext* EngineContext::MakeCurrent(EngineContext* c) {
    EngineContext* was = current_;
    current_ = c;
    return was;
}

}  // namespace swell
