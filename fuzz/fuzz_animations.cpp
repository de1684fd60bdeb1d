// The surfers' animation asset reader: any text gives a state machine whose every name leads to
// a state (the file's, or the built-in still surfers), with at most one error line naming the file.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "scene/AnimationAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    MemoryLogSink& log = QuietLog();
    auto c = ParseAnimatorController(std::string(AsText(data, size)), "animations.json");
    Check(c != nullptr, "no controller");
    Check(c->Find(c->defaultState) != nullptr, "the default state is not a state");
    for (const AnimatorState& s : c->states) {
        Check(s.exitTo.empty() || c->Find(s.exitTo), "an exit to no state");
        Check(s.clip.duration >= 0.01f && s.clip.duration <= 60, "a clip length out of range");
    }
    for (const AnimatorTransition& t : c->transitions)
        Check(c->Find(t.to) && (t.from.empty() || c->Find(t.from)), "a transition to no state");
    CheckErrorLines(log, "animations.json", 1);
    return 0;
}
