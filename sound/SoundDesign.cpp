#include "sound/SoundDesign.h"

#include <cmath>
#include <utility>

namespace swell {

using namespace synth;

namespace {

constexpr float kPeak = 0.7f;

Samples Blank(float seconds) { return Samples(size_t(seconds * kRate), 0.0f); }

// A one-shot made ready: no step at either end, at the common peak.
Samples Finished(Samples s, float fadeSeconds) {
    FadeEdges(s, fadeSeconds);
    Normalize(s, kPeak);
    return s;
}
float T(size_t i) { return float(i) / kRate; }

// A bell-like note: a sine with a quieter, slightly sharp octave and fifth, plucked.
void AddBell(Samples& s, float at, double hz, float seconds, float gain) {
    double p1 = 0, p2 = 0, p3 = 0;
    for (size_t i = size_t(at * kRate); i < s.size(); ++i) {
        const float t = T(i) - at;
        if (t > seconds * 1.2f) break;
        const float e = Pluck(t, seconds);
        s[i] += gain * e * float(std::sin(2 * kPi * p1) + 0.35 * std::sin(2 * kPi * p2) + 0.12 * std::sin(2 * kPi * p3));
        p1 += hz / kRate;
        p2 += 2.003 * hz / kRate;
        p3 += 3.01 * hz / kRate;
    }
}

// A note of `wave` with an envelope and a low-pass, for the jingles.
void AddNote(Samples& s, float at, double hz, float hold, Wave wave, float gain, float cutoff = 3000) {
    const Envelope env{.attack = 0.01f, .decay = 0.12f, .sustain = 0.6f, .release = 0.12f};
    Filter lp;
    lp.Set(cutoff, 0.7f);
    double phase = 0;
    for (size_t i = size_t(at * kRate); i < s.size(); ++i) {
        const float t = T(i) - at;
        if (t > hold + env.release) break;
        s[i] += gain * env.At(t, hold) * lp.Low(Oscillator(wave, phase));
        phase += hz / kRate;
    }
}

// Sea rumble that rises with the wave: low-passed noise with a slow swell, looped.
Samples WaveRise() {
    Samples s = Blank(2.2f);
    Noise n(11);
    Filter lp, lp2;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        lp.Set(380 + 160 * std::sin(float(2 * kPi * t / 1.1)), 0.9f);
        lp2.Set(900, 0.6f);
        s[i] = lp2.Low(lp.Low(n.Next())) * (0.8f + 0.2f * std::sin(float(2 * kPi * t / 0.55)));
    }
    MakeLoop(s, 0.2f);
    Normalize(s, kPeak);
    return s;
}

// Air rushing past: band-passed noise sweeping down, swelling in and dying away.
Samples Whoosh() {
    Samples s = Blank(0.9f);
    Noise n(23);
    Filter bp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i), u = t / 0.9f;
        bp.Set(1400 * std::pow(0.25f, u) + 250, 1.4f);
        const float env = std::sin(float(kPi) * std::pow(u, 0.6f));
        s[i] = bp.Band(n.Next()) * env * env;
    }
    return Finished(std::move(s), 0.005f);
}

// Two quick bells a fourth apart.
Samples Coin() {
    Samples s = Blank(0.32f);
    AddBell(s, 0.0f, NoteHz(83), 0.12f, 0.6f);    // B5
    AddBell(s, 0.045f, NoteHz(88), 0.22f, 0.8f);  // E6
    return Finished(std::move(s), 0.003f);
}

// A body blow and a splash: a falling low sine and a burst of low-passed noise.
Samples Hit() {
    Samples s = Blank(0.45f);
    Noise n(37);
    Filter lp;
    lp.Set(1200, 0.7f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        const double hz = 45 + 85 * std::exp(-t / 0.06);
        phase += hz / kRate;
        s[i] = 0.9f * Pluck(t, 0.35f, 0.003f) * float(std::sin(2 * kPi * phase)) + 0.5f * Pluck(t, 0.2f) * lp.Low(n.Next());
    }
    return Finished(std::move(s), 0.003f);
}

// An upward sweep with a shimmer: a saw gliding an octave and a half up through a low-pass.
Samples Trick() {
    Samples s = Blank(0.5f);
    Filter lp;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i), u = t / 0.5f;
        const double hz = NoteHz(62 + 18 * std::sqrt(u));
        phase += hz / kRate;
        lp.Set(800 + 3000 * u, 1.2f);
        s[i] = lp.Low(Oscillator(Wave::Saw, phase)) * std::sin(float(kPi) * u);
    }
    AddBell(s, 0.34f, NoteHz(86), 0.14f, 0.4f);
    return Finished(std::move(s), 0.003f);
}

// A bright major arpeggio.
Samples Crown() {
    Samples s = Blank(0.6f);
    const int notes[] = {84, 88, 91, 96};   // C6 E6 G6 C7
    for (int k = 0; k < 4; ++k) AddBell(s, 0.06f * k, NoteHz(notes[k]), 0.25f, 0.5f);
    return Finished(std::move(s), 0.003f);
}

// Two bells and a cymbal of high-passed noise.
Samples Finish() {
    Samples s = Blank(1.1f);
    AddBell(s, 0.0f, NoteHz(79), 0.5f, 0.7f);
    AddBell(s, 0.18f, NoteHz(84), 0.7f, 0.7f);
    Noise n(51);
    Filter hp;
    hp.Set(5000, 0.7f);
    for (size_t i = 0; i < s.size(); ++i) s[i] += 0.25f * Pluck(T(i), 0.8f) * hp.High(n.Next());
    return Finished(std::move(s), 0.003f);
}

Samples Jingle(const int* notes, const float* beats, int count, float beatSeconds, Wave wave) {
    float total = 0;
    for (int k = 0; k < count; ++k) total += beats[k];
    Samples s = Blank(total * beatSeconds + 0.5f);
    float at = 0;
    for (int k = 0; k < count; ++k) {
        const float hold = beats[k] * beatSeconds * 0.85f;
        AddNote(s, at, NoteHz(notes[k]), hold, wave, 0.5f, 2600);
        AddNote(s, at, NoteHz(notes[k] - 12), hold, Wave::Triangle, 0.35f);
        at += beats[k] * beatSeconds;
    }
    return Finished(std::move(s), 0.01f);
}

// Up a major arpeggio to a held top note.
Samples Win() {
    const int notes[] = {72, 76, 79, 84, 79, 84};
    const float beats[] = {1, 1, 1, 1.5f, 0.5f, 3};
    return Jingle(notes, beats, 6, 0.13f, Wave::Square);
}

// Down a minor line, slower, ending low.
Samples Lose() {
    const int notes[] = {67, 66, 65, 63, 60};
    const float beats[] = {1.5f, 1.5f, 1.5f, 1.5f, 3};
    return Jingle(notes, beats, 5, 0.16f, Wave::Triangle);
}

// A short soft blip.
Samples Tap() {
    Samples s = Blank(0.06f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        phase += (1500 - 600 * t / 0.06f) / kRate;
        s[i] = Pluck(t, 0.05f, 0.001f) * float(std::sin(2 * kPi * phase));
    }
    return Finished(std::move(s), 0.002f);
}

// A till's two chimes over a jingle of metal (high band noise in short grains).
Samples Purchase() {
    Samples s = Blank(0.55f);
    AddBell(s, 0.0f, NoteHz(88), 0.15f, 0.6f);
    AddBell(s, 0.08f, NoteHz(93), 0.3f, 0.7f);
    Noise n(67);
    Filter bp;
    bp.Set(7000, 2.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i), grain = std::fmod(t, 0.045f);
        s[i] += 0.3f * Pluck(grain, 0.02f) * Pluck(t, 0.4f) * bp.Band(n.Next());
    }
    return Finished(std::move(s), 0.003f);
}

// A sparkling run up two octaves.
Samples Reward() {
    Samples s = Blank(1.0f);
    const int notes[] = {72, 76, 79, 84, 88, 91, 96};
    for (int k = 0; k < 7; ++k) AddBell(s, 0.07f * k, NoteHz(notes[k]), 0.3f, 0.45f);
    return Finished(std::move(s), 0.003f);
}

}  // namespace

Samples MakeCue(Cue cue) {
    switch (cue) {
    case Cue::WaveRise: return WaveRise();
    case Cue::Whoosh: return Whoosh();
    case Cue::Coin: return Coin();
    case Cue::Hit: return Hit();
    case Cue::Trick: return Trick();
    case Cue::Crown: return Crown();
    case Cue::Finish: return Finish();
    case Cue::Win: return Win();
    case Cue::Lose: return Lose();
    case Cue::Tap: return Tap();
    case Cue::Purchase: return Purchase();
    case Cue::Reward: return Reward();
    case Cue::Count: break;
    }
    return {};
}

}  // namespace swell
