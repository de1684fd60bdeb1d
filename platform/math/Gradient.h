// Colour gradient over 0..1: colour keys and alpha keys, evaluated by linear blending
// between the neighbouring keys and clamped to the end keys outside them.
// Keys live inside the gradient (at most kMaxKeys of each kind, as the sky pass draws), so
// making, copying or assigning one never touches the heap. SetKeys keeps the first kMaxKeys
// by time and returns false when it had to drop keys: callers that read keys from files
// refuse longer lists with an error of their own before that.
#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>

#include "platform/math/Color.h"
#include "platform/math/Float4.h"

namespace swell {

struct GradientColorKey { Color color; float time = 0; };
struct GradientAlphaKey { float alpha = 1; float time = 0; };

class Gradient {
public:
    static constexpr std::size_t kMaxKeys = 8;

    Gradient() { Prepare(); }
    Gradient(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas = {});
    Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas = {})
        : Gradient(std::span(colors.begin(), colors.size()), std::span(alphas.begin(), alphas.size())) {}

    // Keys are kept sorted by time. False when more than kMaxKeys of a kind were given.
    bool SetKeys(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas);
    std::span<const GradientColorKey> colorKeys() const { return {colorKeys_.data(), colorCount_}; }
    std::span<const GradientAlphaKey> alphaKeys() const { return {alphaKeys_.data(), alphaCount_}; }
    Color Evaluate(float t) const;   // inline below: every live particle samples it each frame
    bool operator==(const Gradient&) const;

private:
    void Prepare();
    Color EvaluateByKeys(float t) const;

    std::array<GradientColorKey, kMaxKeys> colorKeys_{{{Color::White(), 0.0f}, {Color::White(), 1.0f}}};
    std::array<GradientAlphaKey, kMaxKeys> alphaKeys_{{{1.0f, 0.0f}, {1.0f, 1.0f}}};
    std::size_t colorCount_ = 2;
    std::size_t alphaCount_ = 2;
    bool constantAlpha_ = true;   // every alpha key the same (not -0): any sample gives it exactly
    // What Evaluate reads, made from the keys: for each colour key the time to the next key,
    // and its colour and the change to the next key's colour as four lanes, alpha in lane 3.
    // Lane 3 holds the alpha of every sample when the alpha keys sit at the colour keys'
    // times (as gradients read from files do) or are one constant; else, or with a NaN time,
    // `inLanes_` is false and Evaluate searches the keys as they are.
    using Lanes = float[4];   // no vector alignment: a gradient lives inside components
    std::array<float, kMaxKeys> spans_{};
    std::array<Lanes, kMaxKeys> from_{}, step_{};
    bool inLanes_ = true;
};

// Lane by lane the float operations of a + (b - a) * u between the keys around t; a time at
// a key blends the segment that ends there.
inline Color Gradient::Evaluate(float t) const {
    if (!inLanes_) return EvaluateByKeys(t);
    auto lanes = [](const Lanes& l) { Float4 v; std::memcpy(&v, l, sizeof v); return v; };
    const std::size_t last = colorCount_ - 1;
    Float4 c;
    if (t > colorKeys_[0].time && t < colorKeys_[last].time) {
        // The times ascend, and key i is before t and key i + 1 at or after it: a span above 0.
        std::size_t i = 0;
        while (t > colorKeys_[i + 1].time) ++i;
        c = lanes(from_[i]) + lanes(step_[i]) * ((t - colorKeys_[i].time) / spans_[i]);
    } else {
        c = lanes(from_[t <= colorKeys_[0].time ? 0 : last]);   // NaN takes the last key
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace swell
