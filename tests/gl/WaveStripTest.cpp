#include <algorithm>
#include <array>
#include <set>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/gl/WaveStrip.h"

namespace swell::gl {
namespace {

constexpr float kPi = 3.14159265f;

// Top-surface vertices along the line at `z` (the edge where the flat top meets a lip), in x order.
std::vector<std::pair<Vector3, Vector3>> TopLine(const Mesh& m, float z) {
    std::vector<std::pair<Vector3, Vector3>> line;
    for (size_t i = 0; i < m.positions.size(); ++i)
        if (std::fabs(m.positions[i].z - z) < 1e-4f && m.normals[i].y > 0.1f) line.push_back({m.positions[i], m.normals[i]});
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
    return line;
}

float AngleDegrees(Vector3 a, Vector3 b) { return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f)) * 180.0f / kPi; }

TEST(WaveStrip, AHumpIsASmoothCurveNotABarChart) {
    // Heights as the game sets them: a flat sea with one tall hump, plus a single-column spike.
    const WaveStripDef def{.columns = 24, .columnWidth = 0.5f, .depth = 3.0f, .lipRadius = 0.3f};
    std::vector<float> h(24, 0.3f);
    for (int i = 0; i < 24; ++i) h[i] += 2.5f * std::exp(-std::pow((i - 8) / 2.0f, 2.0f));
    h[18] = 3.0f;   // worst case: one column far above its neighbours
    WaveStrip strip(def);
    const Mesh& m = strip.Build(h);

    // The cross-section puts the top's flat part between the lips; the front lip starts at depth/2 - radius.
    auto line = TopLine(m, def.depth * 0.5f - def.lipRadius);
    ASSERT_EQ(line.size(), static_cast<size_t>(def.columns * def.samplesPerColumn + 1));
    const float lo = *std::min_element(h.begin(), h.end()), hi = *std::max_element(h.begin(), h.end());
    for (size_t i = 0; i < line.size(); ++i) {
        const Vector3 p = line[i].first;
        // The curve passes through each column centre and never overshoots the inputs.
        EXPECT_GE(p.y, lo - 1e-4f) << "x " << p.x;
        EXPECT_LE(p.y, hi + 1e-4f) << "x " << p.x;
        if (i > 0) {
            const Vector3 q = line[i - 1].first;
            const float stepLimit = 0.5f * (hi - lo);   // a bar chart jumps the full column difference at once
            EXPECT_LT(std::fabs(p.y - q.y), stepLimit) << "a step between x " << q.x << " and " << p.x;
            EXPECT_GT(p.x - q.x, 0.0f);
            // Over the hump (not the one-column spike, which is sharp by nature) neighbouring
            // normals turn gently: no hard vertical edges inside the surface.
            if (p.x < 7.0f) {
                EXPECT_LT(AngleDegrees(line[i].second, line[i - 1].second), 50.0f) << "x " << p.x;
            }
        }
    }
    for (int i = 0; i < def.columns; ++i) {
        const float centre = (i + 0.5f) * def.columnWidth;
        EXPECT_NEAR(strip.HeightAt(h, centre), h[i], 1e-4f) << "column " << i;
    }
    // Between two equal columns on a flat stretch the surface stays flat (no ripple from the spike).
    EXPECT_NEAR(strip.HeightAt(h, 1.3f * def.columnWidth), h[1], 0.02f);
}

TEST(WaveStrip, NormalsFollowTheSlopeAndTheGeometryIsClosed) {
    WaveStrip strip({.columns = 8, .columnWidth = 1.0f, .baseY = -2.0f});
    std::vector<float> rising = {0, 0, 0.5f, 1.0f, 1.5f, 2.0f, 2.0f, 2.0f};
    const Mesh& m = strip.Build(rising);
    auto line = TopLine(m, strip.Def().depth * 0.5f - strip.Def().lipRadius);
    ASSERT_FALSE(line.empty());
    // Where the surface rises towards +x, its normal leans back towards -x.
    for (const auto& [p, n] : line) {
        if (p.x > 3.2f && p.x < 4.8f) {
            EXPECT_LT(n.x, -0.2f) << "x " << p.x;
        }
    }
    for (uint32_t idx : m.indices) ASSERT_LT(idx, m.positions.size());
    // Closed: every undirected edge is shared by exactly two triangles.
    std::map<std::pair<uint64_t, uint64_t>, int> edges;
    auto key = [&](uint32_t i) {
        const Vector3 p = m.positions[i];
        return static_cast<uint64_t>(std::lround(p.x * 1000) + 100000) << 40 | static_cast<uint64_t>(std::lround(p.y * 1000) + 100000) << 20 |
               static_cast<uint64_t>(std::lround(p.z * 1000) + 100000);
    };
    for (size_t t = 0; t < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            uint64_t a = key(m.indices[t + e]), b = key(m.indices[t + (e + 1) % 3]);
            if (a != b) ++edges[{std::min(a, b), std::max(a, b)}];
        }
    int open = 0;
    for (const auto& [edge, count] : edges) open += count != 2;
    EXPECT_EQ(open, 0);
}

TEST(WaveStrip, ASegmentRangeDrawsTheTrianglesOverItsStretchAndNoOthers) {
    WaveStrip strip({.columns = 8, .columnWidth = 1.0f, .baseY = -2.0f, .samplesPerColumn = 2});
    std::vector<float> h = {0, 0.5f, 2.0f, 1.0f, 3.0f, 0.2f, 0, 1.5f};
    const Mesh& m = strip.Build(h);
    const int segments = strip.Segments();
    ASSERT_EQ(segments, 16);
    using Triangle = std::array<uint32_t, 3>;
    auto triangles = [&](size_t first, size_t count) {
        std::multiset<Triangle> out;
        for (size_t t = first; t + 2 < first + count; t += 3) out.insert({m.indices[t], m.indices[t + 1], m.indices[t + 2]});
        return out;
    };
    const SubMesh all = strip.SegmentIndices(0, segments - 1);
    EXPECT_EQ(all.firstIndex, 0u);
    EXPECT_EQ(all.indexCount, m.indices.size());
    // A range holds the triangles lying over its stretch of x: its segments, and an end cap
    // only when the range reaches that end of the strip.
    const std::pair<int, int> ranges[] = {{0, 0}, {3, 7}, {15, 15}, {5, 15}, {0, 9}, {6, 6}};
    for (auto [first, last] : ranges) {
        Vector3 lo, hi, ignored;
        strip.SegmentBounds(first, lo, ignored);
        strip.SegmentBounds(last, ignored, hi);
        std::multiset<Triangle> expected;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            bool inside = true;
            for (int e = 0; e < 3; ++e) {
                const float x = m.positions[m.indices[t + e]].x;
                inside = inside && x >= lo.x - 1e-5f && x <= hi.x + 1e-5f;
            }
            if (inside) expected.insert({m.indices[t], m.indices[t + 1], m.indices[t + 2]});
        }
        const SubMesh r = strip.SegmentIndices(first, last);
        ASSERT_LE(size_t(r.firstIndex) + r.indexCount, m.indices.size());
        EXPECT_EQ(triangles(r.firstIndex, r.indexCount), expected) << "segments " << first << " to " << last;
        // Each segment's box holds every vertex it draws.
        for (int i = first; i <= last; ++i) {
            Vector3 blo, bhi;
            strip.SegmentBounds(i, blo, bhi);
            const SubMesh one = strip.SegmentIndices(i, i);
            for (size_t t = one.firstIndex; t < size_t(one.firstIndex) + one.indexCount; ++t) {
                const Vector3 p = m.positions[m.indices[t]];
                EXPECT_TRUE(p.x >= blo.x - 1e-5f && p.x <= bhi.x + 1e-5f && p.y >= blo.y - 1e-5f && p.y <= bhi.y + 1e-5f &&
                            p.z >= blo.z - 1e-5f && p.z <= bhi.z + 1e-5f)
                    << "segment " << i << " vertex " << p.x << ", " << p.y << ", " << p.z;
            }
        }
    }
}

TEST(WaveStrip, RebuildingKeepsTheTopologyAndReadsMissingColumnsAsTheLast) {
    WaveStrip strip({.columns = 6});
    const size_t vertices = strip.Build(std::vector<float>(6, 1.0f)).VertexCount();
    const Mesh& m = strip.Build(std::vector<float>{0.5f, 2.0f});   // short input
    EXPECT_EQ(m.VertexCount(), vertices);
    EXPECT_NEAR(strip.HeightAt(std::vector<float>{0.5f, 2.0f}, 5.75f * 0.5f), 2.0f, 1e-4f);
    EXPECT_NEAR(strip.HeightAt(std::vector<float>{}, 1.0f), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace swell::gl
