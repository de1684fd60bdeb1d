#include "platform/backend/gl/WaveStrip.h"

#include <algorithm>
#include <cmath>

namespace swell::gl {
namespace {
float ColumnHeight(std::span<const float> h, int i) {
    if (h.empty()) return 0.0f;
    return h[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(h.size()) - 1))];
}
}  // namespace

WaveStrip::WaveStrip(const WaveStripDef& def) : def_(def) {
    def_.columns = std::max(def_.columns, 2);
    def_.samplesPerColumn = std::max(def_.samplesPerColumn, 1);
    def_.lipSegments = std::max(def_.lipSegments, 1);
    def_.lipRadius = std::clamp(def_.lipRadius, 0.0f, def_.depth * 0.45f);
}

// Fritsch-Carlson tangents (per column step) over the column centres.
void WaveStrip::Tangents(std::span<const float> h, std::vector<float>& slopes) const {
    const int n = def_.columns;
    slopes.assign(static_cast<size_t>(n), 0.0f);
    for (int k = 0; k < n; ++k) {
        float left = k > 0 ? ColumnHeight(h, k) - ColumnHeight(h, k - 1) : 0.0f;
        float right = k + 1 < n ? ColumnHeight(h, k + 1) - ColumnHeight(h, k) : 0.0f;
        if (k == 0) slopes[k] = right;
        else if (k + 1 == n) slopes[k] = left;
        else slopes[k] = left * right <= 0.0f ? 0.0f : 0.5f * (left + right);
    }
    for (int k = 0; k + 1 < n; ++k) {
        float d = ColumnHeight(h, k + 1) - ColumnHeight(h, k);
        if (d == 0.0f) {
            slopes[k] = slopes[k + 1] = 0.0f;
            continue;
        }
        float a = slopes[k] / d, b = slopes[k + 1] / d;
        if (a < 0.0f) slopes[k] = a = 0.0f;
        if (b < 0.0f) slopes[k + 1] = b = 0.0f;
        float s = a * a + b * b;
        if (s > 9.0f) {
            float t = 3.0f / std::sqrt(s);
            slopes[k] = t * a * d;
            slopes[k + 1] = t * b * d;
        }
    }
}

// Height and slope (dy/dx) at local x; flat outside the first and last column centres.
float WaveStrip::Evaluate(std::span<const float> h, std::span<const float> slopes, float x, float* slope) const {
    const float u = x / def_.columnWidth - 0.5f;   // in column steps, 0 at the first centre
    const int n = def_.columns;
    if (u <= 0.0f || u >= n - 1) {
        if (slope) *slope = 0.0f;
        return ColumnHeight(h, u <= 0.0f ? 0 : n - 1);
    }
    const int k = std::min(static_cast<int>(u), n - 2);
    const float t = u - k, t2 = t * t, t3 = t2 * t;
    const float y0 = ColumnHeight(h, k), y1 = ColumnHeight(h, k + 1), m0 = slopes[k], m1 = slopes[k + 1];
    if (slope) {
        float dydt = (6 * t2 - 6 * t) * y0 + (3 * t2 - 4 * t + 1) * m0 + (-6 * t2 + 6 * t) * y1 + (3 * t2 - 2 * t) * m1;
        *slope = dydt / def_.columnWidth;
    }
    return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * m1;
}

float WaveStrip::HeightAt(std::span<const float> heights, float x) const {
    std::vector<float> tangents;
    Tangents(heights, tangents);
    return Evaluate(heights, tangents, x, nullptr);
}

// A fan over the section's `rows` vertices that follow `centre`, facing +x at the end.
void WaveStrip::AddCap(uint32_t centre, int rows, bool end) {
    for (int k = 0; k < rows; ++k) {   // closing edge: front bottom back to back bottom
        const uint32_t p = centre + 1 + k, q = centre + 1 + (k + 1) % rows;
        if (end)
            mesh_.indices.insert(mesh_.indices.end(), {centre, p, q});
        else
            mesh_.indices.insert(mesh_.indices.end(), {centre, q, p});
    }
}

void WaveStrip::SegmentBounds(int i, Vector3& lo, Vector3& hi) const {
    const size_t a = static_cast<size_t>(std::clamp(i, 0, Segments() - 1)), b = a + 1;
    const float halfDepth = def_.depth * 0.5f;
    lo = {sampleX_[a], std::min(sampleLowY_[a], sampleLowY_[b]), -halfDepth};
    hi = {sampleX_[b], std::max(sampleHighY_[a], sampleHighY_[b]), halfDepth};
}

SubMesh WaveStrip::SegmentIndices(int first, int last) const {
    const int segments = Segments();
    first = std::clamp(first, 0, segments - 1);
    last = std::clamp(last, first, segments - 1);
    const uint32_t capIndices = static_cast<uint32_t>(mesh_.indices.size() - static_cast<size_t>(segments) * segmentIndices_) / 2;
    const uint32_t begin = first == 0 ? 0 : capIndices + static_cast<uint32_t>(first) * segmentIndices_;
    const uint32_t end = last == segments - 1 ? static_cast<uint32_t>(mesh_.indices.size())
                                              : capIndices + static_cast<uint32_t>(last + 1) * segmentIndices_;
    return {begin, end - begin};
}

const Mesh& WaveStrip::Build(std::span<const float> heights) {
    Tangents(heights, tangents_);
    mesh_.positions.clear();
    mesh_.normals.clear();
    mesh_.colors.clear();
    mesh_.indices.clear();

    // The cross-section, back wall bottom to front wall bottom: (z, y offset from the top,
    // normal z, normal y, 0 = on the wall / 1 = on the top surface).
    struct Section { float z, dy, nz, ny; bool top; };
    std::vector<Section> section;
    const float halfDepth = def_.depth * 0.5f, r = def_.lipRadius;
    const float kHalfPi = 1.57079633f;
    section.push_back({-halfDepth, 0, -1, 0, false});   // dy replaced by the wall bottom below
    for (int s = 0; s <= def_.lipSegments; ++s) {        // back lip: normal from -z up to +y
        float a = kHalfPi * s / def_.lipSegments;
        section.push_back({-halfDepth + r - r * std::cos(a), -r + r * std::sin(a), -std::cos(a), std::sin(a), true});
    }
    for (int s = 0; s <= def_.lipSegments; ++s) {        // front lip: normal from +y down to +z
        float a = kHalfPi * s / def_.lipSegments;
        section.push_back({halfDepth - r + r * std::sin(a), -r + r * std::cos(a), std::sin(a), std::cos(a), true});
    }
    section.push_back({halfDepth, 0, 1, 0, false});
    const int rows = static_cast<int>(section.size());
    segmentIndices_ = static_cast<uint32_t>(rows) * 6;

    const int samples = def_.columns * def_.samplesPerColumn + 1;
    const float length = def_.columns * def_.columnWidth;
    sampleX_.resize(static_cast<size_t>(samples));
    sampleLowY_.resize(static_cast<size_t>(samples));
    sampleHighY_.resize(static_cast<size_t>(samples));
    // Index order: the start cap, the segments between neighbouring samples in x order, the
    // end cap; so the segments from one to another, with the caps at the strip's ends among
    // them, are one range (SegmentIndices). The caps' vertices follow the samples'.
    const uint32_t startCentre = static_cast<uint32_t>(samples * rows), endCentre = startCentre + 1 + rows;
    AddCap(startCentre, rows, false);
    for (int i = 0; i < samples; ++i) {
        float slope = 0.0f;
        const float x = length * i / (samples - 1);
        const float top = Evaluate(heights, tangents_, x, &slope);
        const Vector3 surfaceNormal = Normalize({-slope, 1.0f, 0.0f});
        for (int k = 0; k < rows; ++k) {
            const Section& s = section[k];
            const bool bottom = k == 0 || k == rows - 1;
            const float y = bottom ? def_.baseY : top + s.dy;
            mesh_.positions.push_back({x, y, s.z});
            // Top and lips tilt with the slope; the walls are vertical planes.
            mesh_.normals.push_back(s.top ? Normalize(surfaceNormal * s.ny + Vector3{0, 0, s.nz}) : Vector3{0, 0, s.nz});
            const float h = std::clamp((y - def_.baseY) / std::max(top - def_.baseY, 1e-3f), 0.0f, 1.0f);
            mesh_.colors.push_back(s.top ? def_.topTint : Lerp(def_.baseTint, def_.topTint, h));
            sampleLowY_[i] = k == 0 ? y : std::min(sampleLowY_[i], y);
            sampleHighY_[i] = k == 0 ? y : std::max(sampleHighY_[i], y);
        }
        sampleX_[i] = x;
    }
    // Rows run from the back wall over the top to the front wall and, wrapping round, along
    // the bottom back to the back wall; x grows with i.
    for (int i = 0; i + 1 < samples; ++i)
        for (int k = 0; k < rows; ++k) {
            const uint32_t k1 = (k + 1) % rows;
            uint32_t a = i * rows + k, b = i * rows + k1, c = b + rows, d = a + rows;
            mesh_.indices.insert(mesh_.indices.end(), {a, b, c, a, c, d});
        }
    // End caps: fans over the section, facing -x at the start and +x at the end.
    AddCap(endCentre, rows, true);
    for (int end = 0; end < 2; ++end) {
        const int i = end ? samples - 1 : 0;
        const float x = end ? length : 0.0f;
        const Vector3 n{end ? 1.0f : -1.0f, 0, 0};
        const float top = mesh_.positions[static_cast<size_t>(i) * rows + rows / 2].y;
        mesh_.positions.push_back({x, 0.5f * (def_.baseY + top), 0});
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(Lerp(def_.baseTint, def_.topTint, 0.5f));
        for (int k = 0; k < rows; ++k) {
            mesh_.positions.push_back(mesh_.positions[static_cast<size_t>(i) * rows + k]);
            mesh_.normals.push_back(n);
            mesh_.colors.push_back(mesh_.colors[static_cast<size_t>(i) * rows + k]);
        }
    }
    return mesh_;
}

}  // namespace swell::gl
