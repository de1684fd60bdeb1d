// The level pattern chooser, the sky/fog, particle and progress-bar listeners, and the
// random prop painters.
#include <map>

#include <gtest/gtest.h>

#include "ThemesTestSupport.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "themes/MatEditorExtenshion_CameraGradient.h"
#include "themes/MatEditorExtenshion_LevelPatternSelector.h"
#include "themes/ParticlePainter.h"
#include "themes/ProgressBarPatternChanger.h"
#include "themes/TurtelRandomPainter.h"
#include "themes/UmbrellaRandomPainter.h"

namespace swell::test {
namespace {
using namespace MatEditor;

// Checks that the theme listeners and prop painters leave the right colours and materials on the
// objects they serve. Build makes a level in which each look is one flat colour, and ShownLook
// turns what the sky, fog, particles and bar show back into a pattern index. The listener tests
// load a scene or call ChangeGlobalIndex and compare that index with the selected one. The
// selected index and the fog colour are reached through statics, not through the Level. The two
// painter tests need no selector: they step the loop and read the renderers.
Gradient Flat(unsigned rgb) { return Gradient({{Color::Hex(rgb), 0.0f}, {Color::Hex(rgb), 1.0f}}); }
// The position in this array is the pattern index. The three colours must stay distinct, or
// ShownLook could answer with the wrong pattern.
const unsigned kLook[] = {0x112233, 0x445566, 0x778899};

class ConsumersTest : public ThemeTest {
protected:
    // A level with three patterns, each listener authored with three looks, and a chooser.
    struct Level {
        // These pointers don't own anything; the components belong to the scene. Where a test
        // loads the scene again, the registered builder overwrites the whole Level, so read it
        // only after the load has run.
        GradientSky* sky = nullptr;
        ParticleSystem* particles = nullptr;
        Image* left = nullptr;
        Image* right = nullptr;
        MatEditorExtenshion_LevelPatternSelector* chooser = nullptr;
    };
    // `supported` is the list the chooser draws from, and a repeated entry weighs more. A `force`
    // of 0 or above picks that pattern outright, while -1 leaves the choice to the draw. `stored`
    // is the index the selector starts with.
    static Level Build(Scene& scene, std::vector<int32_t> supported, int32_t force, int stored = 0) {
        Level l;
        // The listeners get their lists after AddComponent, so everything sits between BeginBuild
        // and EndBuild. A listener that started earlier would find its lists empty.
        scene.BeginBuild();
        AddSelector(scene, MakeRegistry({"Day", "Sunset", "Night"}), stored);
        GameObject& cam = scene.CreateObject("Camera");
        l.sky = &cam.AddComponent<GradientSky>();
        auto& grad = cam.AddComponent<MatEditorExtenshion_CameraGradient>();
        grad.gradCam = l.sky;
        GameObject& fx = scene.CreateObject("Spray");
        l.particles = &fx.AddComponent<ParticleSystem>();
        auto& painter = fx.AddComponent<ParticlePainter>();
        painter.particles = l.particles;
        GameObject& bar = scene.CreateObject("Bar");
        l.left = &scene.CreateObject("Fill", &bar).AddComponent<Image>();
        l.right = &scene.CreateObject("Track", &bar).AddComponent<Image>();
        auto& changer = bar.AddComponent<ProgressBarPatternChanger>();
        changer.leftImg = {l.left};
        changer.rightImg = {l.right};
        // Every list is filled in the same order, so entry i of each belongs to pattern i.
        for (unsigned rgb : kLook) {
            grad.gradientPatterns.push_back(Flat(rgb));
            grad.fogPatterns.push_back(Color::Hex(rgb));
            painter.paints.push_back(Flat(rgb));
            changer.leftImgPattern.push_back(Color::Hex(rgb));
            // The track gets the inverse colour, 0x112233 giving 0xEEDDCC, so a changer that mixed
            // up its left and right images would not pass.
            changer.rightImgPattern.push_back(Color::Hex(rgb ^ 0xFFFFFF));
        }
        l.chooser = &scene.CreateObject("Chooser").AddComponent<MatEditorExtenshion_LevelPatternSelector>();
        l.chooser->supportedPatternsIndexes.assign(supported.begin(), supported.end());
        l.chooser->forcePatternIndex = force;
        scene.EndBuild();
        return l;
    }
    // Which look every listener shows, or -1 when they disagree or show none of them.
    static int ShownLook(const Level& l) {
        // All five places must show the same look. A single listener left behind gives -1, not the
        // index of the majority.
        for (int i = 0; i < 3; ++i) {
            Color c = Color::Hex(kLook[i]);
            if (l.sky->gradient == Flat(kLook[i]) && RenderSettings::fogColor == c &&
                l.particles->colorOverLifetime == Flat(kLook[i]) && l.left->color == c &&
                l.right->color == Color::Hex(kLook[i] ^ 0xFFFFFF))
                return i;
        }
        return -1;
    }
};

TEST_F(ConsumersTest, ForcedPatternIsSelectedInEveryLevel) {
    Runtime rt;
    HeadlessLoop loop(rt);
    Level l;
    // The forced 0 is neither in the supported list {1, 2} nor the stored index 2, so seeing 0
    // proves that forcing overrides both.
    rt.scene.RegisterScene(0, [&](Scene& s) { l = Build(s, {1, 2}, 0, 2); });
    for (int load = 0; load < 3; ++load) {
        rt.scene.LoadScene(0);
        loop.Step();
        EXPECT_EQ(MaterialSelector::SelectedIndex(), 0);
        EXPECT_EQ(ShownLook(l), 0);
    }
}

TEST_F(ConsumersTest, DrawnPatternsFollowTheirWeights) {
    Runtime rt;
    HeadlessLoop loop(rt);
    Level l;
    // Two of the three entries are 1, so pattern 1 is expected in 400 of 600 loads and pattern 2
    // in 200.
    rt.scene.RegisterScene(0, [&](Scene& s) { l = Build(s, {1, 1, 2}, -1); });
    std::map<int, int> drawn;
    const int loads = 600;
    for (int load = 0; load < loads; ++load) {
        rt.scene.LoadScene(0);
        loop.Step();
        ++drawn[MaterialSelector::SelectedIndex()];
        // An ASSERT, so the first disagreement ends the test and does not repeat for the remaining
        // loads.
        ASSERT_EQ(ShownLook(l), MaterialSelector::SelectedIndex());
    }
    // Index 0 is the stored start value but is not in the list, so each load must have replaced it
    // with a drawn one.
    EXPECT_EQ(drawn.count(0), 0u);
    // For independent, even draws the standard deviation of this share is about 0.019, so the
    // margin of 0.06 is roughly three of them. Fewer loads would need a wider margin.
    EXPECT_NEAR(double(drawn[1]) / loads, 2.0 / 3.0, 0.06);
    EXPECT_NEAR(double(drawn[2]) / loads, 1.0 / 3.0, 0.06);
}

TEST_F(ConsumersTest, UnsupportedDrawnIndexKeepsTheStoredPattern) {
    Runtime rt;
    HeadlessLoop loop(rt);
    // The only entry is 3 while the patterns run from 0 to 2, so the draw is bound to give an
    // unsupported index.
    Level l = Build(rt.scene, {3}, -1, 1);
    loop.Run(2);
    EXPECT_EQ(CountLines(LogKind::Error, "Invalid pattern index"), 1);
    EXPECT_EQ(MaterialSelector::SelectedIndex(), 1);
    EXPECT_EQ(ShownLook(l), 1);
}

TEST_F(ConsumersTest, EveryListenerFollowsEachSelectionInSubscriptionOrder) {
    Runtime rt;
    HeadlessLoop loop(rt);
    Level l = Build(rt.scene, {0}, 0);
    // The chooser makes its own selection in this step. Subscribing afterwards keeps that
    // selection out of `seen`.
    loop.Step();
    std::vector<int> seen;
    MaterialSelector::Self()->OnSelectedIndexChangeHandler.Add([&](int i) {
        EXPECT_EQ(ShownLook(l), i);   // subscribed last: every listener has recoloured
        seen.push_back(i);
    });
    // The repeated 1 shows that selecting the current pattern again still notifies the listeners.
    // No step runs before the check, so they must recolour inside the call.
    for (int i : {2, 1, 1}) {
        MaterialSelector::ChangeGlobalIndex(i, false);
        EXPECT_EQ(ShownLook(l), i);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 1}));
}

TEST_F(ConsumersTest, SkyAndFogIgnoreAnIndexBeyondTheirGradients) {
    Runtime rt;
    // Four patterns against three looks: index 3 is valid for the selector but past the end of
    // both listener lists.
    AddSelector(rt.scene, MakeRegistry({"A", "B", "C", "D"}));
    GameObject& cam = rt.scene.CreateObject("Camera");
    auto& sky = cam.AddComponent<GradientSky>();
    Gradient before = sky.gradient;
    Color fogBefore = RenderSettings::fogColor;
    rt.scene.BeginBuild();
    auto& grad = cam.AddComponent<MatEditorExtenshion_CameraGradient>();
    grad.gradCam = &sky;
    for (unsigned rgb : kLook) {
        grad.gradientPatterns.push_back(Flat(rgb));
        grad.fogPatterns.push_back(Color::Hex(rgb));
    }
    rt.scene.EndBuild();
    ASSERT_EQ(sky.gradient, Flat(kLook[0]));   // applied the current pattern on creation
    // Puts back the values from before the listener existed. Otherwise the sky would already show
    // look 0, and a listener falling back to look 0 would go unnoticed.
    sky.gradient = before;
    RenderSettings::fogColor = fogBefore;
    MaterialSelector::ChangeGlobalIndex(3, false);
    EXPECT_EQ(sky.gradient, before);
    EXPECT_EQ(RenderSettings::fogColor, fogBefore);
}

TEST_F(ConsumersTest, ListenerDestroyedBeforeASelectionIsSkipped) {
    Runtime rt;
    HeadlessLoop loop(rt);
    Level l = Build(rt.scene, {0}, 0);
    loop.Step();
    Destroy(l.particles->gameObject());
    // The step lets the destruction finish before the selection. From here on `l.particles` must
    // not be followed, so the test reads the sky directly and does not call ShownLook.
    loop.Step();
    MaterialSelector::ChangeGlobalIndex(2, false);
    EXPECT_EQ(l.sky->gradient, Flat(kLook[2]));
}

TEST_F(ConsumersTest, TurtleGetsARandomPaintOnItsOwnList) {
    Runtime rt;
    HeadlessLoop loop(rt);
    auto paint = std::make_shared<TurtlePaint>();
    // The paint has two materials for a renderer with three slots. The drawn list keeps its length
    // of three, and the slot without a paint material becomes null.
    paint->materials = Mats({"shell", "skin"});
    GameObject& tpl = rt.scene.CreateTemplate("Turtle");
    auto& r = tpl.AddComponent<MeshRenderer>();
    auto authored = Mats({"a", "b", "c"});
    r.SetSharedMaterials(authored);
    // With a single paint in the list the random pick has only one possible result.
    tpl.AddComponent<TurtelRandomPainter>().paints = {paint};
    GameObject& turtle = rt.scene.Instantiate(tpl);
    GameObject& plain = rt.scene.Instantiate(tpl);
    // Works because the painter has not run yet. With no paints to pick from, this copy must keep
    // its authored materials.
    plain.GetComponent<TurtelRandomPainter>()->paints.clear();
    loop.Step();
    auto* tr = turtle.GetComponent<MeshRenderer>();
    ASSERT_TRUE(tr->HasOwnMaterials());
    const auto& shown = tr->DrawnMaterials();
    ASSERT_EQ(shown.size(), 3u);
    // Compares pointers: the own list refers to the paint's material objects themselves.
    EXPECT_EQ(shown[0], paint->materials[0]);
    EXPECT_EQ(shown[1], paint->materials[1]);
    EXPECT_EQ(shown[2], nullptr);
    EXPECT_EQ(tr->GetSharedMaterials(), authored);
    EXPECT_EQ(plain.GetComponent<MeshRenderer>()->DrawnMaterials(), authored);
}

TEST_F(ConsumersTest, UmbrellaGetsARandomCanopyInItsSecondSlot) {
    Runtime rt;
    HeadlessLoop loop(rt);
    auto canopies = Mats({"red", "blue", "mint"});
    auto authored = Mats({"pole", "canopy"});
    std::vector<GameObject*> umbrellas;
    for (int i = 0; i < 12; ++i) {
        GameObject& u = AddRendered(rt.scene, "Umbrella", authored);
        u.AddComponent<UmbrellaRandomPainter>().paints = canopies;
        umbrellas.push_back(&u);
    }
    // This renderer has no second slot, so the painter has nowhere to put a canopy and must leave
    // the list as it is.
    GameObject& thin = AddRendered(rt.scene, "Thin", Mats({"only"}));
    thin.AddComponent<UmbrellaRandomPainter>().paints = canopies;
    loop.Step();
    std::map<std::string, int> used;
    for (GameObject* u : umbrellas) {
        auto* r = u->GetComponent<MeshRenderer>();
        ASSERT_EQ(r->DrawnMaterials().size(), 2u);
        // Compared by name, because the material object in the own list is a different one from
        // the authored material.
        EXPECT_EQ(r->DrawnMaterials()[0]->name, "pole");
        EXPECT_NE(r->DrawnMaterials()[0], authored[0]);   // the own list holds copies
        ++used[r->DrawnMaterials()[1]->name];
        EXPECT_EQ(r->GetSharedMaterials(), authored);
    }
    // With three equally likely canopies, twelve umbrellas all match with a chance of 3 *
    // (1/3)^12, about 1 in 177,000, so two different names are as good as certain.
    EXPECT_GE(used.size(), 2u);
    for (auto& [name, n] : used) EXPECT_TRUE(name == "red" || name == "blue" || name == "mint") << name;
    EXPECT_EQ(thin.GetComponent<MeshRenderer>()->DrawnMaterials()[0]->name, "only");
}

}  // namespace
}  // namespace swell::test
