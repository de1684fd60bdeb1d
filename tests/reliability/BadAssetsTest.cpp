// A malformed asset falls back to the authored defaults with one error line that names the
// file and the field. Each case copies the shipped assets folder, spoils one file, and loads
// the whole set through the game's loaders (level assets, name tags, ad settings, themes):
// exactly one error line in total, naming the file (and the field, where one is at fault),
// the spoiled value at its default and the rest of that file as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "menus/AiConfig.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/ConsentStore.h"
#include "scene/LevelAssets.h"
#include "tests/reliability/BadAssetsSupport.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/sdk/SdkTestSupport.h"
#include "themes/ThemeAssets.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;

struct Loaded {
    LevelAssets level;
    std::shared_ptr<const AiConfig> names;
    AdSettings ads;
    ThemeAssets themes;
};

Loaded LoadEverything(const fs::path& dir) {
    Loaded l;
    l.level = LoadLevelAssets(dir.string());
    l.names = LoadAiConfig((dir / "ai_config.json").string());
    l.ads = AdSettings::Load(dir / "settings.json");
    l.themes = LoadThemeAssets(dir.string());
    return l;
}

// The shipped assets, in a folder of the test's own.
void CopyAssets(const fs::path& to) { fs::copy(SWELL_ASSET_SOURCE_DIR, to, fs::copy_options::recursive); }

std::string ShippedSettingsWith(const std::string& replaceFrom, const std::string& replaceTo) {
    std::string text = ReadText(fs::path(SWELL_ASSET_SOURCE_DIR) / "settings.json");
    const size_t at = text.find(replaceFrom);
    if (at != std::string::npos) text.replace(at, replaceFrom.size(), replaceTo);
    return text;
}

TEST(BadAssets, TheShippedAssetsLoadWithoutAnError) {
    ScratchDir dir("assets-ok");
    CopyAssets(dir.path / "a");
    LogCapture log;
    const Loaded l = LoadEverything(dir.path / "a");
    EXPECT_TRUE(ErrorTexts(log).empty()) << ErrorTexts(log).front();
    EXPECT_TRUE(l.ads.adsEnabled);
    EXPECT_TRUE(l.themes.registry);
}

struct Case {
    const char* name;
    const char* file;          // under the assets folder
    std::string text;          // what the file holds instead
    const char* field;         // the field the error line must name; empty: the file is at fault
    std::function<void(const Loaded&)> check;
};

TEST(BadAssets, OneSpoiledFileGivesOneErrorLineNamingTheFileAndFieldAndKeepsTheDefaults) {
    const LevelGenerationConfig generation;
    const PhysicsParametersConfig physics;
    const LevelSceneConfig scene;
    const AiConfig names;
    const Case cases[] = {
        {"level generation: a field of the wrong type", "level_generation.json",
         R"({"minDisLevel": "far", "maxDisLevel": 4100})", "minDisLevel",
         [&](const Loaded& l) {
             EXPECT_EQ(l.level.levelGeneration->minDisLevel, generation.minDisLevel);
             EXPECT_EQ(l.level.levelGeneration->maxDisLevel, 4100);
         }},
        {"level generation: not JSON", "level_generation.json", "{\"minDisLevel\": 3300,", "",
         [&](const Loaded& l) { EXPECT_EQ(l.level.levelGeneration->maxDisLevel, generation.maxDisLevel); }},
        {"physics: a field of the wrong type", "physics_parameters.json", R"({"WaveHeight": "high", "WaveUpingSpeed": 25})",
         "WaveHeight",
         [&](const Loaded& l) {
             EXPECT_EQ(l.level.physics->WaveHeight(), physics.WaveHeight());
             EXPECT_EQ(l.level.physics->WaveUpingSpeed, 25);
         }},
        {"physics: a list instead of an object", "physics_parameters.json", "[30, 20, 8]", "",
         [&](const Loaded& l) { EXPECT_EQ(l.level.physics->obstacleHeightWave, physics.obstacleHeightWave); }},
        {"level scene: a field of the wrong type", "level_scene.json", R"({"safeZone": [150], "coinsPerArc": 7})", "safeZone",
         [&](const Loaded& l) {
             EXPECT_EQ(l.level.scene->safeZone, scene.safeZone);
             EXPECT_EQ(l.level.scene->coinsPerArc, 7);
         }},
        {"level scene: an even strip", "level_scene.json", R"({"stripColumns": 40})", "stripColumns",
         [&](const Loaded& l) { EXPECT_EQ(l.level.scene->stripColumns, scene.stripColumns); }},
        {"analytics registry: an event without a name", "telemetry_events.json", R"({"events": [{"parameters": "level"}]})",
         "events", [&](const Loaded& l) { EXPECT_EQ(l.level.telemetry->eventNames.size(), 12u) << "the built-in registry"; }},
        {"name tags: a name instead of a list", "ai_config.json", R"({"namesAi": "Kai", "flagCountry": ["flag_xx"]})",
         "namesAi",
         [&](const Loaded& l) {
             EXPECT_EQ(l.names->namesAi, names.namesAi);
             EXPECT_EQ(l.names->flagCountry, std::vector<std::string>{"flag_xx"});
         }},
        {"ad settings: an ad-network number of the wrong type", "settings.json",
         ShippedSettingsWith("\"fillRate01\": 0.9", "\"fillRate01\": \"most\""), "adNetwork.fillRate01",
         [&](const Loaded& l) {
             EXPECT_EQ(l.ads.adNetwork.fillRate01, AdNetworkSettings{}.fillRate01);
             EXPECT_TRUE(l.ads.adsEnabled) << "the ad settings themselves are good";
         }},
        {"ad settings: an ad unit id of the wrong form", "settings.json",
         ShippedSettingsWith("\"bannerAdUnitId\": \"", "\"bannerAdUnitId\": \"X"), "bannerAdUnitId",
         [&](const Loaded& l) { EXPECT_FALSE(l.ads.adsEnabled) << "ads off, the game plays on"; }},
        {"material registry: a slot of the wrong shape", "themes/MaterialInstallerData.json",
         R"({"listName": [{"index": 0, "name": "Day"}], "allProps": [7]})", "allProps[0]",
         [&](const Loaded& l) { EXPECT_FALSE(l.themes.registry) << "nothing half-loaded; the scene keeps its look"; }},
        {"pattern looks: not JSON", "themes/PatternLooks.json", "{\"patterns\": [", "",
         [&](const Loaded& l) { EXPECT_FALSE(l.themes.looks); }},
        // Once read as pattern 0: the index wrapped around to 32 bits.
        {"pattern looks: a forced pattern beyond 32 bits", "themes/PatternLooks.json",
         R"({"forcePatternIndex": 4294967296, "patterns": []})", "forcePatternIndex",
         [&](const Loaded& l) { EXPECT_FALSE(l.themes.looks); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("assets-bad");
        const fs::path assets = dir.path / "a";
        CopyAssets(assets);
        std::ofstream(assets / c.file, std::ios::binary | std::ios::trunc) << c.text;
        LogCapture log;
        const Loaded l = LoadEverything(assets);
        const std::vector<std::string> errors = ErrorTexts(log);
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error line" : errors[0] + " / " + errors[1]);
        EXPECT_NE(errors[0].find(fs::path(c.file).filename().string()), std::string::npos) << errors[0];
        if (*c.field) {
            EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
        }
        c.check(l);
    }
}

// A file that is there but cannot be read is named with the system's reason; for the consent
// record a missing file is a first start and says nothing, but one that cannot be read is told.
TEST(BadAssets, AFileThatCannotBeReadIsOneLineWithTheReasonAndMissingConsentIsAFirstStart) {
    struct Case { const char* name; const char* file; bool directory; const char* reason; };
    const Case cases[] = {
        {"an asset that is missing", "level_scene.json", false, "no such file"},
        {"an asset that is a folder", "level_scene.json", true, "Is a directory"},
        {"ad settings that are a folder", "settings.json", true, "Is a directory"},
        {"a consent record that is missing", "ad_consent.json", false, nullptr},
        {"a consent record that is a folder", "ad_consent.json", true, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("assets-unreadable");
        const fs::path assets = dir.path / "a";
        CopyAssets(assets);
        fs::remove(assets / c.file);
        if (c.directory) fs::create_directories(assets / c.file);
        LogCapture log;
        LoadEverything(assets);
        const ConsentRecord consent = ConsentStore(assets).Load();
        const std::vector<std::string> errors = ErrorTexts(log);
        if (!c.reason) {
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_FALSE(consent.consentDialogState.has_value());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error line" : errors[0] + " / " + errors[1]);
        EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
}

// A settings file with a number beyond the range of a double is an out-of-range error, not a
// parse error (found by fuzz_ad_settings): one error line, ads off, no crash at start-up.
TEST(BadAssets, ASettingsNumberBeyondRangeIsAnErrorLineNotACrash) {
    const std::string text = ShippedSettingsWith("\"seed\": 1", "\"seed\": 1e999");
    LogCapture log;
    AdSettings s;
    EXPECT_NO_THROW(s = AdSettings::Parse(text, "settings.json"));
    ASSERT_EQ(ErrorTexts(log).size(), 1u);
    EXPECT_NE(ErrorTexts(log)[0].find("settings.json"), std::string::npos);
}

}  // namespace
}  // namespace swell::test
