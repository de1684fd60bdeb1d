// The shipped theme assets on a level built like the game's: every pattern dresses every
// themed object, sky, fog, particles and the progress bar without a single error line, and
// the patterns look different from each other.
#include <set>

#include <gtest/gtest.h>

#include "ThemesTestSupport.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/HeightStripRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "themes/MatEditorExtenshion_LevelPatternSelector.h"
#include "themes/ThemeJson.h"

namespace swell::test {
namespace {
using namespace MatEditor;

class ThemedLevelTest : public ThemeTest {};

// What a player would see of the themes, as text, so patterns can be compared.
std::string Look(const ThemedLevel& l) {
    // Only one sample is taken from each gradient, the sky at 1 and the spray at 0, so patterns
    // that differ elsewhere in a gradient give the same text.
    std::string s;
    for (GameObject* o : {l.sea, l.beach, l.playerWave})
        for (auto& m : o->GetComponent<Renderer>()->GetSharedMaterials()) s += ColorToHex(m->color()) + " ";
    s += "| sky " + ColorToHex(l.sky->gradient.Evaluate(1)) + " fog " + ColorToHex(RenderSettings::fogColor);
    s += " | bar " + ColorToHex(l.progressFill->color) + " spray " + ColorToHex(l.spray->colorOverLifetime.Evaluate(0));
    return s;
}

// A theme file with a longer gradient than a gradient holds is refused by name, not cut.
TEST(ThemeJson, AGradientWithTooManyKeysIsRefused) {
    // One count at the limit and one above it. The expected text below fixes the limit at 8, so 8
    // keys must be read and 9 refused.
    for (std::size_t n : {Gradient::kMaxKeys, Gradient::kMaxKeys + 1}) {
        Json keys = Json::array();
        // Times are i / n, so they rise evenly and stay below 1: for 8 keys 0, 0.125 and on to
        // 0.875. That leaves the count as the one thing to refuse.
        for (std::size_t i = 0; i < n; ++i) keys.push_back(Json{{"time", double(i) / double(n)}, {"color", "#FF0000"}});
        Gradient g;
        std::string error;
        const bool read = ReadGradient(keys, "look.sky", g, error);
        EXPECT_EQ(read, n <= Gradient::kMaxKeys) << n;
        if (!read) {
            EXPECT_NE(error.find("look.sky"), std::string::npos) << error;
            EXPECT_NE(error.find("at most 8 keys, got 9"), std::string::npos) << error;
        }
    }
}

TEST_F(ThemedLevelTest, EachShippedPatternDressesTheWholeLevel) {
    ThemeAssets assets = LoadThemeAssets(SourceAssetsDir());
    // Stops here on a failed load, since the lines below dereference both pointers.
    ASSERT_TRUE(assets.registry && assets.looks);
    ASSERT_EQ(assets.registry->SupportPatternsCount(), 3);
    ASSERT_EQ(assets.looks->patterns.size(), 3u);
    std::set<std::string> looks;
    for (int p = 0; p < 3; ++p) {
        // The fixture resets the selector once per test, but this test loads one level per
        // pattern, so each pass must clear what the pass before selected.
        MaterialSelector::ResetForTests();
        Runtime rt;
        HeadlessLoop loop(rt);
        ThemedLevel l;
        rt.scene.RegisterScene(0, [&](Scene& s) {
            l = BuildThemedLevel(s, assets);
            // An index of 0 or more makes the selector's OnStart skip the random draw. It is set
            // while the scene is built, so it is in place before OnStart reads it.
            s.FindComponentInScene<MatEditorExtenshion_LevelPatternSelector>()->forcePatternIndex = p;
        });
        rt.scene.LoadScene(0);
        loop.Run(3);
        const std::string pattern = assets.registry->ReadIndex(p);
        EXPECT_EQ(MaterialSelector::SelectedPattern(), pattern);
        EXPECT_EQ(l.sea->GetComponent<MeshRenderer>()->GetSharedMaterials()[0]->name, "Water_" + pattern);
        EXPECT_EQ(l.beach->GetComponent<MeshRenderer>()->GetSharedMaterials()[0]->name, "Sand_" + pattern);
        auto* wave = l.playerWave->GetComponent<HeightStripRenderer>();
        EXPECT_EQ(wave->GetSharedMaterials()[0]->name, "Wave_" + pattern);
        // Pool templates are dressed too, and copies made during play carry the pattern.
        GameObject& rock = rt.scene.Instantiate(*l.rockTemplate);
        loop.Step();
        auto* stack = rock.transform.Find("Stack")->gameObject().GetComponent<MeshRenderer>();
        EXPECT_EQ(stack->GetSharedMaterials()[0]->name, "Rock_" + pattern);
        GameObject& turtle = rt.scene.Instantiate(*l.turtleTemplate);
        GameObject& umbrella = rt.scene.Instantiate(*l.umbrellaTemplate);
        loop.Step();
        // rfind with position 0 matches only at the start, so this asks for a name prefix and
        // leaves the variant open.
        EXPECT_EQ(turtle.GetComponent<MeshRenderer>()->DrawnMaterials()[0]->name.rfind("TurtleShell_", 0), 0u);
        EXPECT_EQ(turtle.GetComponent<MeshRenderer>()->DrawnMaterials()[2], nullptr);
        EXPECT_EQ(umbrella.GetComponent<MeshRenderer>()->DrawnMaterials()[1]->name.rfind("Canopy_", 0), 0u);

        EXPECT_EQ(l.sky->gradient, assets.looks->patterns[size_t(p)].sky);
        EXPECT_EQ(RenderSettings::fogColor, assets.looks->patterns[size_t(p)].fog);
        EXPECT_EQ(l.progressFill->color, assets.looks->patterns[size_t(p)].progressLeft);
        EXPECT_EQ(l.progressTrack->color, assets.looks->patterns[size_t(p)].progressRight);
        EXPECT_TRUE(l.spray->colorOverLifetimeEnabled);
        // The log is not emptied between passes, so one error under the first pattern also fails
        // this check for the patterns after it.
        EXPECT_EQ(CountKind(LogKind::Error) + CountKind(LogKind::Exception), 0) << pattern;
        looks.insert(Look(l));
    }
    // The set drops equal texts, so 3 means that no two patterns look alike to Look.
    EXPECT_EQ(looks.size(), 3u);
}

TEST_F(ThemedLevelTest, ShippedChooserDrawsEveryPatternOverLoads) {
    Runtime rt;
    HeadlessLoop loop(rt);
    rt.scene.RegisterScene(0, BuildShippedThemedLevel);
    std::set<int> seen;
    // No index is forced here, so the pattern is left to the random draw. With three equally
    // likely patterns, the chance that 30 loads miss one is about 1 in 64,000, and the fixture
    // starts Random from a fixed seed.
    for (int load = 0; load < 30; ++load) {
        rt.scene.LoadScene(0);
        loop.Step();
        seen.insert(MaterialSelector::SelectedIndex());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(CountKind(LogKind::Error) + CountKind(LogKind::Exception), 0);
}

}  // namespace
}  // namespace swell::test
