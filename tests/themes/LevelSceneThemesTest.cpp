// The shipped registry against the real level scene: the keys of the objects the level
// builds today resolve to entries, and a selection dresses them without an error line.
// Until the level builder calls InstallThemes itself, this test hooks the themes in from
// outside, the way themes/README-integration.md tells the builder to.
#include <gtest/gtest.h>

#include "ThemesTestSupport.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "scene/LevelScene.h"
#include "themes/MatEditorExtenshion_LevelPatternSelector.h"

namespace swell::test {
namespace {
using namespace MatEditor;

class LevelSceneThemesTest : public ThemeTest {};

TEST_F(LevelSceneThemesTest, SceneObjectsOfTheLevelAreDressedByEveryPattern) {
    ThemeAssets assets = LoadThemeAssets(SourceAssetsDir());
    ASSERT_TRUE(assets.registry);
    const char* themedNames[] = {"Sea", "PostNear", "PostFar", "BannerLight", "BannerDark", "Line"};
    for (int p = 0; p < assets.registry->SupportPatternsCount(); ++p) {
        MaterialSelector::ResetForTests();
        Runtime rt;
        HeadlessLoop loop(rt);
        rt.scene.RegisterScene(0, [&](Scene& s) {
            BuildLevelScene(s);
            if (!s.FindComponentInScene<MaterialSelector>()) {
                ThemeTargets t;
                for (const char* name : themedNames)
                    if (GameObject* o = s.FindObjectByName(name)) t.themed.push_back(o);
                if (GameObject* cam = s.FindObjectByName("Main Camera")) t.sky = cam->GetComponent<GradientSky>();
                InstallThemes(s, assets, t);
            }
            s.FindComponentInScene<MatEditorExtenshion_LevelPatternSelector>()->forcePatternIndex = p;
        });
        rt.scene.LoadScene(0);
        loop.Run(3);
        const std::string pattern = assets.registry->ReadIndex(p);
        for (const char* name : themedNames) {
            GameObject* o = FindObjectByName(name);
            ASSERT_TRUE(o) << name << " is no longer in the level";
            auto* setter = o->GetComponent<MaterialSetter>();
            ASSERT_TRUE(setter) << name;
            EXPECT_GE(setter->index, 0) << setter->Lable() << " has no registry entry";
            const auto& shown = o->GetComponent<Renderer>()->GetSharedMaterials();
            ASSERT_FALSE(shown.empty()) << name;
            EXPECT_NE(shown[0]->name.find("_" + pattern), std::string::npos) << name << " shows " << shown[0]->name;
        }
        EXPECT_EQ(RenderSettings::fogColor, assets.looks->patterns[size_t(p)].fog);
        for (auto& l : log.lines)
            EXPECT_TRUE(l.kind == LogKind::Plain) << l.text;
        log.lines.clear();
    }
}

}  // namespace
}  // namespace swell::test
