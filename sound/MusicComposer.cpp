/*
 * Renders each music loop into a circular sample buffer, one bar per ComposeBar call. The state
 * behind TrackComposer holds the buffer, the bar counter and a generator for either track; the
 * chosen generator mixes its notes into the buffer at beats counted from the loop's start. Bars
 * have to be made in order, because the melody walk and the hat noise carry their state from one
 * to the next. ComposeTrack runs the same steps in one go.
 */
#include "sound/MusicComposer.h"

#include <cmath>
#include <memory>

namespace swell {

using namespace synth;

namespace {

// A loop buffer that wraps every write: a note that runs over the end continues at the start.
class LoopCanvas {
public:
    // The beat is rounded to whole frames first, so the buffer holds an exact number of beats;
    // BeatSeconds gives back the rounded length, which keeps note holds in step with it.
    LoopCanvas(int beats, double beatSeconds) : beatFrames_(size_t(std::lround(beatSeconds * kRate))) {
        s_.assign(beatFrames_ * size_t(beats), 0.0f);
    }
    size_t Frame(double beat) const { return size_t(std::lround(beat * double(beatFrames_))); }
    double BeatSeconds() const { return double(beatFrames_) / kRate; }
    void Add(size_t frame, float v) { s_[frame % s_.size()] += v; }
    Samples Take() { return std::move(s_); }

private:
    size_t beatFrames_;
    Samples s_;
};

// Writes the hold plus the release, so a note can outlast its beats. The menu pad holds 3.6 beats,
// about 2.35 s at 92 beats a minute, and rings 0.6 s more, past the bar's 2.61 s; in the last bar
// that tail lands on the loop's start.
void Note(LoopCanvas& c, double beat, double beats, int midi, Wave wave, float gain, const Envelope& env,
          float cutoffHz) {
    const double hz = NoteHz(midi);
    const float hold = float(beats * c.BeatSeconds());
    const size_t n = size_t((hold + env.release) * kRate), start = c.Frame(beat);
    Filter lp;
    lp.Set(cutoffHz, 0.8f);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        c.Add(start + i, gain * env.At(float(i) / kRate, hold) * lp.Low(Oscillator(wave, phase)));
        phase += hz / kRate;
    }
}

// The pitch falls from 158 Hz towards 48 Hz, so the phase is summed frame by frame. The pluck is
// down to about a thousandth by 0.22 s, so stopping at 0.25 s leaves no audible step.
void Kick(LoopCanvas& c, double beat, float gain) {
    const size_t start = c.Frame(beat), n = size_t(0.25 * kRate);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        phase += (48 + 110 * std::exp(-t / 0.03)) / kRate;
        c.Add(start + i, gain * Pluck(t, 0.22f, 0.001f) * float(std::sin(2 * kPi * phase)));
    }
}

void Hat(LoopCanvas& c, double beat, float gain, Noise& noise) {
    const size_t start = c.Frame(beat), n = size_t(0.06 * kRate);
    Filter hp;
    hp.Set(8000, 0.7f);
    for (size_t i = 0; i < n; ++i) c.Add(start + i, gain * Pluck(float(i) / kRate, 0.05f, 0.0005f) * hp.High(noise.Next()));
}

// A seeded walk on the chord's tones and the scale between them.
int MelodyStep(uint32_t& state, int previous, const int* scale, int scaleSize) {
    // Unsigned overflow wraps, so a seed gives the same tune each time. From seed 92 the top byte
    // is 69, the move is +2, and 76 at index 4 becomes 81 at index 6.
    state = state * 1664525u + 1013904223u;
    const int move = int((state >> 24) % 5) - 2;   // -2..2 scale steps
    int index = 0;
    for (int i = 0; i < scaleSize; ++i)
        if (scale[i] == previous) index = i;
    index += move;
    // A move past an end lands beside the end note: from 84 at index 7, both +1 and +2 give index
    // 6. The scale needs at least two notes.
    if (index < 0) index = 1;
    if (index >= scaleSize) index = scaleSize - 2;
    return scale[index];
}

// Eight bars run through the menu's four one-bar chords twice and the race's two-bar chords once;
// a count that is not a multiple of eight would cut the race's progression short.
constexpr int kBars = 8;

// C major I-vi-IV-V, soft: a pad, a walking bass and a bell-like melody on the half beats.
struct MenuBar {
    uint32_t seed = 92;
    int melody = 76;
    void operator()(LoopCanvas& c, int bar) {
        const int roots[] = {48, 45, 41, 43};   // C3 A2 F2 G2
        const int thirds[] = {4, 3, 4, 4};
        const Envelope pad{.attack = 0.3f, .decay = 0.5f, .sustain = 0.7f, .release = 0.6f};
        const Envelope bass{.attack = 0.01f, .decay = 0.2f, .sustain = 0.5f, .release = 0.15f};
        const Envelope bell{.attack = 0.005f, .decay = 0.3f, .sustain = 0.15f, .release = 0.3f};
        const int scale[] = {67, 69, 72, 74, 76, 79, 81, 84};   // C major pentatonic, G4..C6
        const int root = roots[bar % 4], third = thirds[bar % 4];
        const double at = bar * 4.0;
        for (int tone : {12, 12 + third, 19}) Note(c, at, 3.6, root + tone, Wave::Triangle, 0.09f, pad, 1800);
        Note(c, at, 1.8, root, Wave::Sine, 0.3f, bass, 600);
        Note(c, at + 2, 1.8, root + 7, Wave::Sine, 0.25f, bass, 600);
        for (int half = 0; half < 8; ++half) {
            // Skipping before MelodyStep means a rest does not advance the walk.
            if (half % 4 == 3 && bar % 2 == 1) continue;   // a breath every other bar
            melody = MelodyStep(seed, melody, scale, 8);
            Note(c, at + half * 0.5, 0.4, melody, Wave::Sine, 0.14f, bell, 4000);
        }
    }
};

// A minor vi-IV-I-V at a run: kick on the beat, hats between, eighth-note bass, a
// sixteenth-note arpeggio lead.
struct RaceBar {
    Noise noise{128};
    void operator()(LoopCanvas& c, int bar) {
        const int roots[] = {45, 41, 48, 43};   // A2 F2 C3 G2
        const int thirds[] = {3, 4, 4, 4};
        const Envelope bass{.attack = 0.005f, .decay = 0.08f, .sustain = 0.6f, .release = 0.05f};
        const Envelope lead{.attack = 0.003f, .decay = 0.08f, .sustain = 0.3f, .release = 0.06f};
        const Envelope pad{.attack = 0.05f, .decay = 0.3f, .sustain = 0.5f, .release = 0.3f};
        // Each chord lasts two bars: bars 2 and 3 both take index 1, root 41.
        const int root = roots[(bar / 2) % 4], third = thirds[(bar / 2) % 4];
        const double at = bar * 4.0;
        for (int beat = 0; beat < 4; ++beat) {
            Kick(c, at + beat, 0.5f);
            Hat(c, at + beat + 0.5, 0.12f, noise);
            if (bar % 2 == 1) Hat(c, at + beat + 0.75, 0.06f, noise);
        }
        for (int eighth = 0; eighth < 8; ++eighth)
            Note(c, at + eighth * 0.5, 0.4, root + (eighth % 4 == 3 ? 12 : 0), Wave::Saw, 0.18f, bass, 500);
        const int arp[] = {24, 24 + third, 31, 36};
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
            Note(c, at + sixteenth * 0.25, 0.2, root + arp[(sixteenth + bar) % 4], Wave::Square, 0.06f, lead, 2400);
        if (bar % 2 == 0) Note(c, at, 7.5, root + 24 + third, Wave::Triangle, 0.07f, pad, 1500);
    }
};

}  // namespace

struct TrackComposer::State {
    Track track;
    LoopCanvas canvas;
    MenuBar menu;
    RaceBar race;
    int bar = 0;
    Samples done;
};

TrackComposer::TrackComposer(Track track)
    : s_(std::make_unique<State>(State{.track = track, .canvas = LoopCanvas(kBars * 4, 60.0 / (track == Track::Menu ? 92 : 128))})) {}

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
TrackComposer::~TrackComposer() = default;

bool TrackComposer::ComposeBar() {
    if (s_->bar < kBars) {
        if (s_->track == Track::Menu) s_->menu(s_->canvas, s_->bar);
        else s_->race(s_->canvas, s_->bar);
        // The peak is known only once every note, wrapped tails included, is mixed in. The canvas
        // is empty from here on, and the bar check above keeps later calls from writing to it.
        if (++s_->bar == kBars) {
            s_->done = s_->canvas.Take();
            Normalize(s_->done, 0.7f);
        }
    }
    return s_->bar == kBars;
}

Samples TrackComposer::Take() { return std::move(s_->done); }

Samples ComposeTrack(Track track) {
    TrackComposer composer(track);
    while (!composer.ComposeBar()) {
    }
    return composer.Take();
}

}  // namespace swell
