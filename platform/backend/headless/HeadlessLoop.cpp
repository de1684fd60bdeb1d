/*
 * Advances a runtime in fixed steps. Each step applies the scripted pointer keys that are due,
 * runs one scene frame, then releases a pending tap, so the scene sees the press before the
 * release.
 */
#include "platform/backend/headless/HeadlessLoop.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace swell {

HeadlessLoop::HeadlessLoop(Runtime& runtime, float frameSecondsIn) : frameSeconds(frameSecondsIn), runtime_(runtime) {
    runtime_.MakeCurrent();
    Input::Reset();
}

void HeadlessLoop::Step() {
    runtime_.MakeCurrent();   // another runtime may have stepped since
    ++frame_;
    // Keys for the same frame apply in script order, so the last one wins.
    while (scriptPos_ < script_.size() && script_[scriptPos_].frame <= frame_) {
        auto& k = script_[scriptPos_++];
        Input::SetPointer(k.held, k.x, k.y);
    }
    runtime_.scene.Frame(frameSeconds);
    if (releaseNext_) {
        releaseNext_ = false;
        Input::SetPointer(false, Input::X(), Input::Y());
    }
}

void HeadlessLoop::RunFor(float seconds) {
    // Rounds to the nearest frame: 0.1 s at 1/60 s gives 6.
    int frames = int(seconds / frameSeconds + 0.5f);
    Run(frames);
}

void HeadlessLoop::SetPointer(bool held, float x, float y) {
    runtime_.MakeCurrent();
    Input::SetPointer(held, x, y);
}

void HeadlessLoop::Tap(float x, float y) {
    runtime_.MakeCurrent();
    Input::SetPointer(true, x, y);
    releaseNext_ = true;
}

void HeadlessLoop::Script(std::vector<PointerKey> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    script_ = std::move(keys);
    scriptPos_ = 0;
}

}  // namespace swell
