// A small synthesizer for the game's sounds, run at load time: oscillators, noise,
// envelopes and filters writing mono float samples at 44.1 kHz. Everything is seeded, so
// the same recipe always gives the same samples.
#pragma once
#include <cstdint>
#include <vector>

namespace swell::synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// One period of `wave` at phase 0..1 (any real: wraps), -1..1. The square is softened at its
// edges; the saw is not and is meant to be low-passed.
float Oscillator(Wave wave, double phase);

// White noise in -1..1 from a 32-bit xorshift state.
class Noise {
public:
    explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 1) {}
    float Next();

private:
    uint32_t state_;
};

// Attack, decay to sustain, release after `holdSeconds`; 0..1.
struct Envelope {
    float attack = 0.005f, decay = 0.1f, sustain = 0.0f, release = 0.05f;   // seconds, level
    float At(float t, float holdSeconds) const;
    float Held(float t) const;   // the level while still held
};

// Exponential decay to 1/1000 (-60 dB) over `seconds`, with a short linear attack.
float Pluck(float t, float seconds, float attackSeconds = 0.002f);

// A state-variable filter (two poles, resonance q >= 0.5, cut-off up to a fifth of the rate):
// low-, band- and high-pass outputs of each sample. The cut-off may change every sample.
class Filter {
public:
    void Set(float cutoffHz, float q);
    float Low(float x);
    float Band(float x);
    float High(float x);

private:
    void Run(float x);
    float f_ = 0.1f, damp_ = 1.0f, low_ = 0, band_ = 0, high_ = 0;
};

// Scales to a peak of `peak` (nothing when silent).
void Normalize(Samples& s, float peak);
// Fades the first and last `seconds` linearly, so a one-shot never starts or stops on a step.
void FadeEdges(Samples& s, float seconds);
// Makes `s` loop without a seam: its last `seconds` are cross-faded into its start and cut.
void MakeLoop(Samples& s, float seconds);

// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz).
double NoteHz(double midiNote);

}  // namespace swell::synth
