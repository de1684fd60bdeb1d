// Timed routines on C++20 coroutines.
//   Routine Blink(...) { for (;;) { ...; co_await WaitSeconds{0.5f}; } }
//   handle = StartRoutine(Blink(...));   // the first step runs at once, up to its first wait
// Waits: WaitFrame{} (the next frame) or WaitSeconds{s} (on the scaled clock). A wait never
// ends in the frame it began. Routines belong to the component that started them: stopping
// by handle, StopAllRoutines, and destroying or deactivating its object end them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/core/Coroutine.h"

namespace swell {

using RoutineHandle = uint64_t;   // zero means none; stopping an ended one is a no-op

enum class WaitKind : uint8_t { None, Frame, Seconds };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;      // scaled clock, for WaitKind::Seconds
        int64_t waitFrame = 0;  // frame in which the wait began
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Routine frames come from the context's object memory, so starting a routine
        // allocates nothing once the level's first chunk is there.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }

private:
    void Reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_;
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace swell
