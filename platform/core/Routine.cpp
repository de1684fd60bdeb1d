#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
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

namespace {
// Free lists per size class (64-byte steps up to 4 KiB); larger frames use the heap directly.
constexpr std::size_t kStep = 64, kClasses = 64;
struct FreeBlock { FreeBlock* next; };
FreeBlock* g_free[kClasses] = {};
std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = g_free[c]) {
        g_free[c] = b->next;
        return b;
    }
    return ::operator new(c * kStep);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) { ::operator delete(p); return; }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[c];
    g_free[c] = b;
}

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
