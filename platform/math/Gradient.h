// Colour gradient over 0..1: colour keys and alpha keys, evaluated by linear blending
// between the neighbouring keys and clamped to the end keys outside them.
// Keys live inside the gradient (at most kMaxKeys of each kind, as the sky pass draws), so
// making, copying or assigning one never touches the heap. SetKeys keeps the first kMaxKeys
// by time and returns false when it had to drop keys: callers that read keys from files
// refuse longer lists with an error of their own before that.
#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "platform/math/Color.h"

namespace swell {

struct GradientColorKey { Color color; float time = 0; };
struct GradientAlphaKey { float alpha = 1; float time = 0; };

class Gradient {
public:
    static constexpr std::size_t kMaxKeys = 8;

    Gradient() = default;
    Gradient(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas = {});
    Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas = {})
        : Gradient(std::span(colors.begin(), colors.size()), std::span(alphas.begin(), alphas.size())) {}

    // Keys are kept sorted by time. False when more than kMaxKeys of a kind were given.
    bool SetKeys(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas);
    std::span<const GradientColorKey> colorKeys() const { return {colorKeys_.data(), colorCount_}; }
    std::span<const GradientAlphaKey> alphaKeys() const { return {alphaKeys_.data(), alphaCount_}; }
    Color Evaluate(float t) const;
    bool operator==(const Gradient&) const;

private:
    std::array<GradientColorKey, kMaxKeys> colorKeys_{{{Color::White(), 0.0f}, {Color::White(), 1.0f}}};
    std::array<GradientAlphaKey, kMaxKeys> alphaKeys_{{{1.0f, 0.0f}, {1.0f, 1.0f}}};
    std::size_t colorCount_ = 2;
    std::size_t alphaCount_ = 2;
    bool constantAlpha_ = true;   // every alpha key the same (not -0): any sample gives it exactly
};

}  // namespace swell
