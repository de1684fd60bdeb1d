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
