// Frame clocks. The loop passes the frame time in; game code never reads the wall clock.
// - DeltaTime(): scaled frame time, capped at MaximumDeltaTime() (1/3 s by default);
//   inside a physics step it is the fixed step (0.02 s).
// - Now(): scaled clock; UnscaledNow(): unscaled clock; both seconds since the engine started.
// The clocks live in the current EngineContext.
#pragma once
#include <cstdint>

#include "platform/core/EngineContext.h"

namespace swell {

class Time {
public:
    static float DeltaTime() { return S().deltaNow; }
    static float UnscaledDeltaTime() { return S().unscaledDelta; }
    static double Now() { return S().now; }
    static double UnscaledNow() { return S().unscaledNow; }
    static float TimeScale() { return S().scale; }
    static void SetTimeScale(float s) { S().scale = s < 0 ? 0 : s; }
    static float MaximumDeltaTime() { return S().maxDelta; }
    static void SetMaximumDeltaTime(float s) { S().maxDelta = s; }
    static int64_t FrameCount() { return S().frame; }
    static constexpr float kFixedStep = 0.02f;

    // Called by the engine loop only.
    static void BeginFrame(float unscaledDt);
    static void Reset();
    static void SetInFixedStep(bool on) {
        TimeState& t = S();
        t.inFixedStep = on;
        t.deltaNow = on ? kFixedStep : t.delta;
    }

private:
    static TimeState& S() { return EngineContext::Current().time; }
};

}  // namespace swell
