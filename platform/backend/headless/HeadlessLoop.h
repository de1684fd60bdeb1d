// A frame loop without a window: the caller steps frames at a fixed frame time and scripts
// the pointer. Tests, benchmarks and the headless runner drive the engine through it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backend/Runtime.h"

namespace swell {

struct PointerKey {
    int64_t frame = 0;   // applied before this frame number (1 = the first frame)
    bool held = false;
    float x = 360, y = 640;
};

class HeadlessLoop {
public:
    explicit HeadlessLoop(Runtime& runtime, float frameSeconds = 1.0f / 60.0f);

    float frameSeconds;
    void Step();
    void Run(int frames) { for (int i = 0; i < frames; ++i) Step(); }
    void RunFor(float seconds);
    // Runs until pred() is true or maxSeconds pass; returns pred().
    template <class Pred>
    bool RunUntil(Pred pred, float maxSeconds) {
        int64_t frames = int64_t(maxSeconds / frameSeconds) + 1;
        for (int64_t i = 0; i < frames && !pred(); ++i) Step();
        return pred();
    }

    void SetPointer(bool held, float x = 360, float y = 640);
    // Pointer down now and up one frame later, at a screen point.
    void Tap(float x, float y);
    void Script(std::vector<PointerKey> keys);
    int64_t frame() const { return frame_; }
    Scene& scene() { return runtime_.scene; }

private:
    Runtime& runtime_;
    int64_t frame_ = 0;
    std::vector<PointerKey> script_;
    size_t scriptPos_ = 0;
    bool releaseNext_ = false;
};

}  // namespace swell
