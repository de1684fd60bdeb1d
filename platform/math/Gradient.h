// Colour gradient over 0..1: colour keys and alpha keys, evaluated by linear blending
// between the neighbouring keys and clamped to the end keys outside them.
#pragma once
#include <vector>

#include "platform/math/Color.h"

namespace swell {

struct GradientColorKey { Color color; float time = 0; };
struct GradientAlphaKey { float alpha = 1; float time = 0; };

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas = {});

    // Keys are kept sorted by time.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    Color Evaluate(float t) const;
    // Room for this many keys, so assigning a gradient of up to that size allocates nothing.
    void Reserve(size_t colorKeys, size_t alphaKeys) {
        colorKeys_.reserve(colorKeys);
        alphaKeys_.reserve(alphaKeys);
    }
    bool operator==(const Gradient&) const;

private:
    std::vector<GradientColorKey> colorKeys_{{Color::White(), 0.0f}, {Color::White(), 1.0f}};
    std::vector<GradientAlphaKey> alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace swell
