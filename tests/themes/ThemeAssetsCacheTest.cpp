// Theme assets kept between loads: each load gets its own registry and materials, equal to a
// fresh parse and sharing nothing a level may change with the last load's; a theme file
// rewritten between loads shows in the next one, and a folder with a broken file is read (and
// its error said) on every load.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ThemesTestSupport.h"
#include "themes/MaterialRegistryFile.h"
#include "themes/ThemeAssetsCache.h"

namespace swell::test {
namespace {
namespace fs = std::filesystem;
using namespace MatEditor;

class ThemeAssetsCacheTest : public ThemeTest {
protected:
    // A copy of the shipped theme files in a folder of this test's own.
    ThemeAssetsCacheTest() : dir(::testing::TempDir() + "/theme-cache-" + std::to_string(::getpid())) {
        fs::remove_all(dir);
        fs::create_directories(dir + "/themes");
        fs::copy(SourceAssetsDir() + "/themes", dir + "/themes", fs::copy_options::recursive);
    }
    ~ThemeAssetsCacheTest() override { fs::remove_all(dir); }
    std::string dir;
};

std::string Registry(const ThemeAssets& a) { return a.registry ? MaterialInstallerDataToJson(*a.registry) : ""; }

MaterialPtr firstMaterial(const ThemeAssets& a) {
    for (auto& f : a.registry->allProps)
        if (f)
            for (auto& slot : f->_materialsScheme)
                if (slot && !slot->_assignedMaterials.empty()) return slot->_assignedMaterials[0];
    return nullptr;
}

// Which material each list element is, numbered by first appearance.
std::string sharing(const ThemeAssets& a) {
    std::vector<const Material*> seen;
    std::ostringstream s;
    for (auto& f : a.registry->allProps)
        if (f)
            for (auto& slot : f->_materialsScheme)
                if (slot)
                    for (auto& m : slot->_assignedMaterials) {
                        auto at = std::find(seen.begin(), seen.end(), m.get());
                        s << (at - seen.begin()) << ' ';
                        if (at == seen.end()) seen.push_back(m.get());
                    }
    return s.str();
}

TEST_F(ThemeAssetsCacheTest, EachLoadGetsItsOwnCopyEqualToAFreshParse) {
    ThemeAssetsCache cache;
    ThemeAssets first = cache.Load(dir);
    ThemeAssets second = cache.Load(dir);
    const ThemeAssets fresh = LoadThemeAssets(dir);
    ASSERT_TRUE(fresh.registry);
    EXPECT_EQ(Registry(first), Registry(fresh));
    EXPECT_EQ(Registry(second), Registry(fresh));
    EXPECT_NE(first.registry, second.registry);
    ASSERT_EQ(second.umbrellaPaints.size(), fresh.umbrellaPaints.size());
    ASSERT_EQ(second.turtlePaints.size(), fresh.turtlePaints.size());
    ASSERT_FALSE(second.turtlePaints.empty());
    EXPECT_NE(first.turtlePaints[0], second.turtlePaints[0]);

    // A level tints a material of its load: the next load does not see it.
    MaterialPtr tinted = firstMaterial(second);
    ASSERT_TRUE(tinted);
    tinted->SetColor(Color(1, 0, 1));
    second.registry->allProps.clear();
    ThemeAssets third = cache.Load(dir);
    EXPECT_EQ(Registry(third), Registry(fresh));
    EXPECT_NE(firstMaterial(third), tinted);
    EXPECT_EQ(firstMaterial(third)->color(), firstMaterial(fresh)->color());

    // What one parse shared (equal descriptions load as one material), a copy shares too.
    EXPECT_EQ(sharing(third), sharing(fresh));
}

// The level of the last load is gone (nothing holds its themes): the next load refills the
// same objects, and whatever that level changed in them is back to the files' values.
TEST_F(ThemeAssetsCacheTest, AReloadAfterTheLevelIsGoneSeesNoneOfItsChanges) {
    ThemeAssetsCache cache;
    const ThemeAssets fresh = LoadThemeAssets(dir);
    const MatEditor::MaterialInstallerData* registry = nullptr;
    {
        const ThemeAssets& level = cache.Load(dir);
        registry = level.registry.get();
        firstMaterial(level)->SetColor(Color(1, 0, 1));
        firstMaterial(level)->name = "tinted by the level";
        for (auto& f : level.registry->allProps)   // a list turned round, a pattern more
            if (f)
                for (auto& slot : f->_materialsScheme)
                    if (slot) std::reverse(slot->_assignedMaterials.begin(), slot->_assignedMaterials.end());
        level.registry->listName.push_back({7, "Dusk"});
        ASSERT_FALSE(level.turtlePaints.empty());
        ASSERT_TRUE(level.turtlePaints[0]);
        const_cast<TurtlePaint&>(*level.turtlePaints[0]).materials.clear();
    }
    const ThemeAssets& next = cache.Load(dir);
    EXPECT_EQ(next.registry.get(), registry) << "the objects of the last load are reused";
    EXPECT_EQ(Registry(next), Registry(fresh));
    EXPECT_EQ(sharing(next), sharing(fresh));
    EXPECT_EQ(firstMaterial(next)->color(), firstMaterial(fresh)->color());
    EXPECT_EQ(firstMaterial(next)->name, firstMaterial(fresh)->name);
    EXPECT_EQ(next.turtlePaints[0]->materials.size(), fresh.turtlePaints[0]->materials.size());
}

TEST_F(ThemeAssetsCacheTest, AThemeFileRewrittenBetweenLoadsShowsInTheNextOne) {
    ThemeAssetsCache cache;
    ThemeAssets before = cache.Load(dir);
    ASSERT_TRUE(before.registry);
    before.registry->WriteIndex("Dusk");   // a pattern more, saved as the editor does
    std::ofstream(MaterialRegistryPath(dir), std::ios::trunc) << MaterialInstallerDataToJson(*before.registry);
    ThemeAssets after = cache.Load(dir);
    EXPECT_EQ(Registry(after), Registry(before));
    EXPECT_EQ(after.registry->SupportPatternsCount(), before.registry->SupportPatternsCount());
}

TEST_F(ThemeAssetsCacheTest, AFolderWithABrokenFileIsReadAndReportedOnEveryLoad) {
    std::ofstream(dir + "/themes/TurtelPaint.json", std::ios::trunc) << "{ not json";
    ThemeAssetsCache cache;
    cache.Load(dir);
    const int once = CountKind(LogKind::Error);
    ASSERT_GE(once, 1);
    cache.Load(dir);
    EXPECT_EQ(CountKind(LogKind::Error), 2 * once);
}

}  // namespace
}  // namespace swell::test
