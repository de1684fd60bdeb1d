// Every pattern's water must read at a glance: the sea and the player's wave stand apart from
// the beach's sand and from each other, the wave from the sky, and the horizon shows where the
// sea meets the sky (the far sea fades into the fog, so the sea or the fog must differ from the
// sky there). The follow camera (pitch 22 degrees, vertical field 58) puts the horizon about
// 0.86 of the screen height up, where the sky's gradient (0 = bottom, 1 = top) is read.
// Distances are CIE76 colour differences in L*a*b*; 20 is one a player sees without looking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace swell::test {
namespace {

struct Lab { double l, a, b; };

Lab ToLab(const std::string& hex) {
    auto channel = [&](int i) {
        const double c = std::stoi(hex.substr(size_t(1 + 2 * i), 2), nullptr, 16) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = channel(0), g = channel(1), b = channel(2);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double v) { return v > 0.008856 ? std::cbrt(v) : 7.787 * v + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Difference(const std::string& p, const std::string& q) {
    const Lab a = ToLab(p), b = ToLab(q);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// The gradient's colour at `t`, as the sky pass interpolates it between keys.
std::string SkyAt(const nlohmann::json& keys, double t) {
    std::vector<std::pair<double, std::string>> k;
    for (const auto& key : keys) k.emplace_back(key["time"].get<double>(), std::string(key["color"]).substr(0, 7));
    std::sort(k.begin(), k.end());
    if (t <= k.front().first) return k.front().second;
    if (t >= k.back().first) return k.back().second;
    for (size_t i = 1; i < k.size(); ++i) {
        if (t > k[i].first) continue;
        const double u = (t - k[i - 1].first) / (k[i].first - k[i - 1].first);
        char out[8];
        int c[3];
        for (int ch = 0; ch < 3; ++ch) {
            const int a = std::stoi(k[i - 1].second.substr(size_t(1 + 2 * ch), 2), nullptr, 16);
            const int b = std::stoi(k[i].second.substr(size_t(1 + 2 * ch), 2), nullptr, 16);
            c[ch] = int(std::lround(a + (b - a) * u));
        }
        std::snprintf(out, sizeof out, "#%02X%02X%02X", c[0], c[1], c[2]);
        return out;
    }
    return k.back().second;
}

nlohmann::json Load(const std::string& name) {
    std::ifstream in(std::string(SWELL_SOURCE_DIR) + "/assets/themes/" + name);
    return nlohmann::json::parse(in);
}

// The base colour of `object`'s material in pattern `index`.
std::string BaseColour(const nlohmann::json& registry, const std::string& object, size_t index) {
    for (const auto& prop : registry["allProps"])
        if (prop["_objectFullName"] == object)
            return prop["_materialsScheme"].at(index)["_assignedMaterials"].at(0)["colors"]["_Color"];
    ADD_FAILURE() << "no registry entry " << object;
    return "#000000";
}

TEST(ThemeContrast, EveryPatternsWaterStandsApartFromItsBeachAndItsSky) {
    const nlohmann::json registry = Load("MaterialInstallerData.json");
    const nlohmann::json looks = Load("PatternLooks.json");
    constexpr double kMinDifference = 20;
    ASSERT_FALSE(looks["patterns"].empty());
    for (size_t i = 0; i < looks["patterns"].size(); ++i) {
        const auto& pattern = looks["patterns"][i];
        const std::string name = pattern["name"];
        const std::string sea = BaseColour(registry, "Sea::MeshRenderer", i);
        const std::string wave = BaseColour(registry, "Player1/Player1Columns::HeightStripRenderer", i);
        const std::string sand = BaseColour(registry, "Beach::MeshRenderer", i);
        const std::string fog = std::string(pattern["fog"]).substr(0, 7);
        const std::string sky = SkyAt(pattern["sky"], 0.86);
        const struct { const char* what; std::string a, b; } pairs[] = {
            {"sea and sand", sea, sand}, {"wave and sand", wave, sand}, {"wave and sea", wave, sea}, {"wave and sky", wave, sky},
        };
        for (const auto& p : pairs)
            EXPECT_GE(Difference(p.a, p.b), kMinDifference) << name << ": " << p.what << " (" << p.a << ", " << p.b << ")";
        EXPECT_GE(std::max(Difference(sea, sky), Difference(fog, sky)), kMinDifference)
            << name << ": the horizon is lost (sea " << sea << ", fog " << fog << ", sky " << sky << ")";
    }
}

}  // namespace
}  // namespace swell::test
