#include "sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace swell::synth {

namespace {

// One period of the sine and the softened square, read with linear interpolation: a table
// read is several times cheaper than sin and tanh, and the music is most of the load time.
constexpr int kTableSize = 4096;

struct Tables {
    float sine[kTableSize + 1];
    float square[kTableSize + 1];
    Tables() {
        for (int i = 0; i <= kTableSize; ++i) {
            const double s = std::sin(2 * kPi * double(i) / kTableSize);
            sine[i] = float(s);
            // A steep tanh of a sine: square-like, without the infinite edge.
            square[i] = float(std::tanh(6 * s) / std::tanh(6.0));
        }
    }
};

const Tables& WaveTables() {
    static const Tables tables;
    return tables;
}

float Read(const float* table, double p) {
    const double x = p * kTableSize;
    const int i = int(x);
    const float f = float(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

}  // namespace

float Oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return Read(WaveTables().sine, p);
    case Wave::Triangle: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Square: return Read(WaveTables().square, p);
    case Wave::Saw: return float(2 * p - 1);   // bright: callers low-pass it
    }
    return 0;
}

float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(double(state_) / 2147483647.5 - 1.0);
}

float Envelope::Held(float t) const {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (t < attack + decay) return 1 - (1 - sustain) * (t - attack) / decay;
    return sustain;
}

float Envelope::At(float t, float holdSeconds) const {
    if (t <= holdSeconds) return Held(t);
    // Release from whatever level the hold reached.
    const float r = (t - holdSeconds) / std::max(release, 1e-4f);
    return r >= 1 ? 0 : Held(holdSeconds) * (1 - r);
}

float Pluck(float t, float seconds, float attackSeconds) {
    if (t < 0) return 0;
    if (t < attackSeconds) return t / attackSeconds;
    return float(std::exp(-6.9078 * (t - attackSeconds) / seconds));
}

void Filter::Set(float cutoffHz, float q) {
    // Run at twice the rate (two passes per sample) and kept inside the filter's stable
    // region (f + damp < 2): a high cut-off with little resonance would otherwise blow up.
    const float c = std::clamp(cutoffHz, 10.0f, kRate * 0.2f);
    f_ = float(2 * std::sin(kPi * c / (2.0 * kRate)));
    damp_ = std::min(1 / std::max(q, 0.5f), 1.95f - f_);
}

void Filter::Run(float x) {
    for (int pass = 0; pass < 2; ++pass) {
        low_ += f_ * band_;
        high_ = x - low_ - damp_ * band_;
        band_ += f_ * high_;
    }
}

float Filter::Low(float x) {
    Run(x);
    return low_;
}
float Filter::Band(float x) {
    Run(x);
    return band_;
}
float Filter::High(float x) {
    Run(x);
    return high_;
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& v : s) v *= k;
}

void FadeEdges(Samples& s, float seconds) {
    const size_t n = std::min(s.size() / 2, size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float k = float(i) / float(n);
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

void MakeLoop(Samples& s, float seconds) {
    const size_t n = std::min(s.size() / 2, size_t(seconds * kRate));
    if (n == 0) return;
    const size_t keep = s.size() - n;
    // Equal-power cross-fade of the tail into the head: the sample after the last kept one
    // is the first, as it was in the tail.
    for (size_t i = 0; i < n; ++i) {
        const double k = double(i) / double(n);
        const float in = float(std::sin(0.5 * kPi * k)), out = float(std::cos(0.5 * kPi * k));
        s[i] = s[i] * in + s[keep + i] * out;
    }
    s.resize(keep);
}

double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12); }

}  // namespace swell::synth
