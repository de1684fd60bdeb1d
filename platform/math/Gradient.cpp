#include "platform/math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace swell {

Gradient::Gradient(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas) {
    SetKeys(colors, alphas);
}

namespace {
// Sorted by time (equal times keep their given order), the first kMaxKeys kept.
template <class Key, std::size_t N>
std::size_t Store(std::span<const Key> given, const Key& fallback, std::array<Key, N>& out) {
    if (given.empty()) given = std::span(&fallback, 1);
    std::array<Key, N> sorted{};
    std::size_t count = 0;
    for (const Key& k : given) {
        // Insert after every key of the same or an earlier time; past the end means dropped.
        std::size_t at = count;
        while (at > 0 && k.time < sorted[at - 1].time) --at;
        if (at >= N) continue;
        for (std::size_t i = std::min(count, N - 1); i > at; --i) sorted[i] = sorted[i - 1];
        sorted[at] = k;
        count = std::min(count + 1, N);
    }
    out = sorted;
    return count;
}
}  // namespace

bool Gradient::SetKeys(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas) {
    colorCount_ = Store(colors, GradientColorKey{Color::White(), 0.0f}, colorKeys_);
    alphaCount_ = Store(alphas, GradientAlphaKey{1.0f, 0.0f}, alphaKeys_);
    Prepare();
    return colors.size() <= kMaxKeys && alphas.size() <= kMaxKeys;
}

void Gradient::Prepare() {
    // a + (a - a) * u is a for every u a sample can use, but a -0 comes back as +0 between keys.
    const float a0 = alphaKeys_[0].alpha;
    constantAlpha_ = !(a0 == 0 && std::signbit(a0));
    for (std::size_t i = 1; i < alphaCount_; ++i) constantAlpha_ = constantAlpha_ && std::memcmp(&alphaKeys_[i].alpha, &a0, sizeof a0) == 0;

    const std::span<const GradientColorKey> colors = colorKeys();
    const std::span<const GradientAlphaKey> alphas = alphaKeys();
    // Not std::ranges: the web build's library has no range algorithms.
    auto nan = [](const auto& k) { return std::isnan(k.time); };
    auto sameTime = [](const GradientColorKey& c, const GradientAlphaKey& a) { return std::memcmp(&c.time, &a.time, sizeof(float)) == 0; };
    const bool sameTimes = alphas.size() == colors.size() && std::equal(colors.begin(), colors.end(), alphas.begin(), sameTime);
    // A constant alpha blends to itself where u is a number: not beside an infinite time.
    const bool steady = std::isfinite(a0) && std::all_of(colors.begin(), colors.end(), [](auto& k) { return std::isfinite(k.time); });
    inLanes_ = std::none_of(colors.begin(), colors.end(), nan) && std::none_of(alphas.begin(), alphas.end(), nan) &&
               (constantAlpha_ ? steady : sameTimes);

    auto lanes = [&](std::size_t i) {
        const Color& c = colors[i].color;
        return std::array<float, 4>{c.r, c.g, c.b, sameTimes && !constantAlpha_ ? alphas[i].alpha : a0};
    };
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::size_t next = i + 1 < colors.size() ? i + 1 : i;   // the last key blends nowhere
        const std::array<float, 4> a = lanes(i), b = lanes(next);
        for (std::size_t k = 0; k < 4; ++k) {
            from_[i][k] = a[k];
            step_[i][k] = b[k] - a[k];
        }
        spans_[i] = colors[next].time - colors[i].time;
    }
}

namespace {
// Blends the first key at or after t with the one before it.
template <class Key, class Get>
auto Sample(std::span<const Key> keys, float t, Get get) {
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            float u = span > 0 ? (t - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * u;
        }
    }
    return get(keys.back());
}
struct Rgb { float r, g, b;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; } };
}  // namespace

Color Gradient::EvaluateByKeys(float t) const {
    Rgb c = Sample(colorKeys(), t, [](const GradientColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; });
    float a = constantAlpha_ ? alphaKeys_[0].alpha : Sample(alphaKeys(), t, [](const GradientAlphaKey& k) { return k.alpha; });
    return {c.r, c.g, c.b, a};
}

bool Gradient::operator==(const Gradient& o) const {
    if (colorCount_ != o.colorCount_ || alphaCount_ != o.alphaCount_) return false;
    for (size_t i = 0; i < colorCount_; ++i)
        if (!(colorKeys_[i].color == o.colorKeys_[i].color) || colorKeys_[i].time != o.colorKeys_[i].time) return false;
    for (size_t i = 0; i < alphaCount_; ++i)
        if (alphaKeys_[i].alpha != o.alphaKeys_[i].alpha || alphaKeys_[i].time != o.alphaKeys_[i].time) return false;
    return true;
}

}  // namespace swell
