// The game's two music loops, composed and rendered at load time: a calm menu track and a
// driving race track, each a few bars of chords, bass, a seeded melody and (in the race)
// drums. Every note is written around the loop's end back to its start, so the last
// sample runs into the first exactly as within the track: the loop has no seam to click.
#pragma once
#include <memory>

#include "sound/Cue.h"
#include "sound/Synth.h"

namespace swell {

// Mono samples at synth::kRate peaking at 0.7; the length is a whole number of bars.
synth::Samples ComposeTrack(Track track);

// The same loop a bar at a time, for a start that spreads the work over frames: ComposeBar
// writes the next bar and is true once the loop is whole; Take then gives ComposeTrack's samples.
class TrackComposer {
public:
    explicit TrackComposer(Track track);
    ~TrackComposer();
    bool ComposeBar();
    synth::Samples Take();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace swell
