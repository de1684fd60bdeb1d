// The recipes of the game's effects, made with the synthesizer at load time. Each returns
// mono samples at synth::kRate peaking at 0.7 (levels come from assets/sounds.json); the wave
// loop is seamless, every one-shot starts and ends at zero.
#pragma once
#include "sound/Cue.h"
#include "sound/Synth.h"

namespace swell {

synth::Samples MakeCue(Cue cue);

}  // namespace swell
