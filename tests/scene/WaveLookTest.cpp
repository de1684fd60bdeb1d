// The drawn wave's smoothing, exactly: two [1 2 1] passes over a strip turn a lone spike of
// 16 into 1 4 6 4 1, in the strip's middle and at its end, where the last column repeats
// past the strip.
#include <gtest/gtest.h>

#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/render/HeightStripRenderer.h"
#include "racers/Column.h"
#include "racers/ColumnStrip.h"
#include "racers/WaveSurface.h"
#include "scene/WaveLook.h"

namespace swell::test {
namespace {

TEST(WaveLook, TwoPassesSpreadASpikeAsOneFourSixFourOne) {
    Runtime rt;
    HeadlessLoop loop(rt, 1.0f / 60.0f);
    rt.scene.BeginBuild();
    ColumnStripDef def;
    def.columnCount = 41;
    def.columnSpacing = 1.0f;
    ColumnStrip strip = CreateColumnStrip(rt.scene, nullptr, def);
    auto& drawn = strip.root->AddComponent<HeightStripRenderer>();
    auto& look = strip.root->AddComponent<WaveLook>();
    look.surface = strip.surface;
    look.strip = drawn;
    look.trailColumns = look.leadColumns = look.taperColumns = 0;
    look.smoothPasses = 2;
    rt.scene.EndBuild();
    loop.Step();   // rest heights recorded

    // Spikes far from the rider's column (the middle one), which keeps its own height.
    WaveSurface& surface = *strip.surface;
    for (size_t spike : {size_t(30), size_t(39)}) {
        Transform& t = surface.columns[spike]->transform();
        t.SetLocalPosition(t.localPosition() + Vector3{0, 16, 0});
    }
    surface.OnLateUpdate();
    look.OnLateUpdate();

    const auto h = drawn.Heights();
    ASSERT_EQ(h.size(), size_t(41));
    std::vector<float> expected(41, 0.0f);
    for (size_t i = 0; i < 5; ++i) expected[28 + i] = std::array{1.0f, 4.0f, 6.0f, 4.0f, 1.0f}[i];
    // At the end: 0.25 (8 + 2 4 + 4) for the last column, whose right neighbour is itself.
    for (size_t i = 0; i < 4; ++i) expected[37 + i] = std::array{1.0f, 4.0f, 6.0f, 5.0f}[i];
    for (size_t i = 0; i < h.size(); ++i) EXPECT_EQ(h[i], expected[i]) << "column " << i;
}

}  // namespace
}  // namespace swell::test
