// Geometry for a wave strip: a row of columns whose heights the game sets every frame,
// turned into a smooth solid ribbon. Between column centres the height follows a monotone
// cubic (C1, no overshoot below the lower neighbour), so a hump reads as one smooth wave,
// not a bar chart; normals come from the curve's slope. The cross-section (along z) is a
// flat top with rounded lips, walls down to `baseY` on both sides, a bottom, and capped
// ends: a closed solid.
//
// Local space: column i covers x in [i, i + 1] * columnWidth; z in [-depth/2, depth/2].
// Build() reuses its buffers, so calling it every frame allocates nothing after the first.
#pragma once
#include <span>
#include <vector>

#include "platform/backend/gl/GlMath.h"
#include "platform/render/Mesh.h"

namespace swell::gl {

struct WaveStripDef {
    int columns = 64;
    float columnWidth = 0.5f;     // metres
    float depth = 3.0f;           // metres across (z)
    float baseY = -3.0f;          // bottom of the walls, local y
    int samplesPerColumn = 4;     // curve samples between neighbouring column centres
    float lipRadius = 0.3f;       // rounding of the top edges, metres
    int lipSegments = 3;
    Color topTint{1.0f, 1.0f, 1.0f, 1.0f};   // vertex colour on top
    Color baseTint{0.72f, 0.8f, 0.9f, 1.0f}; // vertex colour at the bottom of the walls
};

class WaveStrip {
public:
    explicit WaveStrip(const WaveStripDef& def = {});
    // `heights` has one value per column (missing columns read as the last one; none as 0).
    const Mesh& Build(std::span<const float> heights);
    const swell::Mesh& Built() const { return mesh_; }   // the last Build()
    const WaveStripDef& Def() const { return def_; }
    // The smooth surface height at local x (what Build draws), for tests and for placing things.
    float HeightAt(std::span<const float> heights, float x) const;

    // The last Build's segments, the pieces between neighbouring curve samples, in x order:
    // segment i's bounding box (local space), and the index range that draws segments
    // `first` to `last` with the end caps of those at the strip's ends (a strip seen in
    // part is drawn in part: llvmpipe shades the vertices of every triangle it is given).
    int Segments() const { return sampleX_.empty() ? 0 : static_cast<int>(sampleX_.size()) - 1; }
    void SegmentBounds(int i, Vector3& lo, Vector3& hi) const;
    SubMesh SegmentIndices(int first, int last) const;

private:
    void AddCap(uint32_t centre, int rows, bool end);
    void Tangents(std::span<const float> heights, std::vector<float>& out) const;
    float Evaluate(std::span<const float> heights, std::span<const float> tangents, float x, float* slope) const;

    WaveStripDef def_;
    swell::Mesh mesh_;
    std::vector<float> tangents_;
    std::vector<float> sampleX_, sampleLowY_, sampleHighY_;   // per curve sample: x, lowest and highest vertex y
    uint32_t segmentIndices_ = 0;                             // indices per segment
};

}  // namespace swell::gl
