#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/ObjectMemory.h"
#include "platform/core/Time.h"

namespace swell {

void Routine::promise_type::unhandled_exception() {
    wait = WaitKind::None;   // the routine ends
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine: ") + e.what());
    } catch (...) {
        Log::Exception("routine: unknown exception");
    }
}

// Frames live in the context's object memory (size-class free lists kept across scene
// loads), like the objects whose routines they are.
void* Routine::promise_type::operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { ObjectMemory::Free(p, size); }

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Frame;
    p.waitFrame = Time::FrameCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.waitFrame = Time::FrameCount();
    p.wakeAt = Time::Now() + seconds;
}

}  // namespace swell
