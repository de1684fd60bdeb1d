// Frame clocks. The loop passes the frame time in; game code never reads the wall clock.
// - DeltaTime(): scaled frame time, capped at MaximumDeltaTime() (1/3 s by default);
//   inside a physics step it is the fixed step (0.02 s).
// - Now(): scaled clock; UnscaledNow(): unscaled clock; both seconds since the engine started.
#pragma once
#include <cstdint>

namespace swell {

class Time {
public:
    static float DeltaTime() { return inFixedStep_ ? kFixedStep : delta_; }
    static float UnscaledDeltaTime() { return unscaledDelta_; }
    static double Now() { return now_; }
    static double UnscaledNow() { return unscaledNow_; }
    static float TimeScale() { return scale_; }
    static void SetTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
    static float MaximumDeltaTime() { return maxDelta_; }
    static void SetMaximumDeltaTime(float s) { maxDelta_ = s; }
    static int64_t FrameCount() { return frame_; }
    static constexpr float kFixedStep = 0.02f;

    // Called by the engine loop only.
    static void BeginFrame(float unscaledDt);
    static void Reset();
    static void SetInFixedStep(bool on) { inFixedStep_ = on; }

private:
    static inline float delta_ = 0, unscaledDelta_ = 0, scale_ = 1, maxDelta_ = 1.0f / 3.0f;
    static inline double now_ = 0, unscaledNow_ = 0;
    static inline int64_t frame_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace swell
