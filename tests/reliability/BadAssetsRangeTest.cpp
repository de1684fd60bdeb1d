// Every number in the shipped assets has a range the game can use. A value outside it is one
// error line naming the file, the field, the value and the range; that field keeps its built-in
// value and the rest of the file is read as written. The built-in values are the shipped ones,
// so a missing file plays the same game. Huge counts and a negative course length still give a
// level that comes up and can be played.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/ads/AdSettings.h"
#include "scene/AnimationAssets.h"
#include "scene/LevelAssets.h"
#include "tests/race/GameTestSupport.h"
#include "tests/reliability/BadAssetsSupport.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/sdk/SdkTestSupport.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Holds what all the loaders return, so that one getter in the table below can be run on a set
// read from files and on the built-in set alike.
struct Loaded {
    LevelAssets level;
    AdSettings ads;
    std::shared_ptr<const AnimatorController> animations;
};

// The level loader is given the folder, the ad loader one file's path, and the animation parser
// the text itself. The parser gets the path as a second argument because the text alone could not
// tell an error line which file it came from.
Loaded LoadFrom(const fs::path& dir) {
    return {LoadLevelAssets(dir.string()), AdSettings::Load(dir / "settings.json"),
            ParseAnimatorController(ReadText(dir / "animations.json"), (dir / "animations.json").string())};
}

// Reads no file: the configs and the ad settings come from their default member values, and the
// animator from the skeleton in code. A rejected field is compared with this set, so it has to be
// built without going through the loaders under test.
Loaded BuiltIn() {
    Loaded l;
    l.level.levelGeneration = std::make_shared<LevelGenerationConfig>();
    l.level.physics = std::make_shared<PhysicsParametersConfig>();
    l.level.scene = std::make_shared<LevelSceneConfig>();
    l.animations = SurferAnimatorSkeleton();
    return l;
}

// The shipped assets in `to`, with `file` changed at each JSON pointer.
void CopyAssetsWith(const fs::path& to, const std::string& file, const std::vector<std::pair<std::string, json>>& changes) {
    // The recursive copy creates `to` itself but not its parents, so callers pass a new folder
    // directly inside an existing scratch folder. Without an overwrite option it throws on a file
    // that is already there, so a folder can be filled only once.
    fs::copy(SWELL_ASSET_SOURCE_DIR, to, fs::copy_options::recursive);
    json j = json::parse(ReadText(to / file));
    // Changes are applied in order to the parsed tree. A pointer to an object key that does not
    // exist adds that key instead of failing, so a misspelt pointer shows up only later, as a
    // missing error line.
    for (const auto& [pointer, value] : changes) j[json::json_pointer(pointer)] = value;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // loader called next reads the complete file.
    std::ofstream(to / file, std::ios::binary | std::ios::trunc) << j.dump(2);
}

// One row of the table: a single change to a shipped file and what must come of it. `bad` is JSON
// rather than a number so that it can also carry an array, a fraction or a 64-bit count. `get`
// returns double so that integer and float fields share one comparison. `shippedIsBuiltIn` is
// false where the shipped file deliberately differs from the default.
struct Field {
    const char* file;
    const char* pointer;   // where in the file
    json bad;              // a value outside the range
    const char* named;     // how the error line names the field
    const char* range;     // how it gives the range
    std::function<double(const Loaded&)> get;
    bool shippedIsBuiltIn = true;
};

// Built on the first call and shared by the two tests that walk it. For array fields the whole
// array is replaced, so `bad` has to be a complete array with one element out of range. Getters
// that index a list use at(), so a loader that dropped the list would give an exception and not a
// stray read.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = {
        {"level_generation.json", "/CoinsHeihgt", -1, "'CoinsHeihgt'", "from 0 to 100", [](const Loaded& l) { return l.level.levelGeneration->CoinsHeihgt; }},
        {"level_generation.json", "/minDisLevel", -3300, "'minDisLevel'", "from 500 to 20000", [](const Loaded& l) { return l.level.levelGeneration->minDisLevel; }},
        {"level_generation.json", "/maxDisLevel", 1e9, "'maxDisLevel'", "from 500 to 20000", [](const Loaded& l) { return l.level.levelGeneration->maxDisLevel; }},
        {"level_generation.json", "/addDistancePer10Level", -50, "'addDistancePer10Level'", "from 0 to 1000", [](const Loaded& l) { return l.level.levelGeneration->addDistancePer10Level; }},
        {"level_generation.json", "/ObstacleZ", json::array({1e9}), "'ObstacleZ'", "from -100 to 100", [](const Loaded& l) { return l.level.levelGeneration->ObstacleZ.at(0); }},
        {"physics_parameters.json", "/WaveHeight", 0, "'WaveHeight'", "from 1 to 100", [](const Loaded& l) { return l.level.physics->WaveHeight(); }},
        {"physics_parameters.json", "/WaveUpingSpeed", -20, "'WaveUpingSpeed'", "from 1 to 200", [](const Loaded& l) { return l.level.physics->WaveUpingSpeed; }},
        {"physics_parameters.json", "/obstacleHeightWave", 1000, "'obstacleHeightWave'", "from 0 to 100", [](const Loaded& l) { return l.level.physics->obstacleHeightWave; }},
        {"level_scene.json", "/playerLaneZ", 500, "'playerLaneZ'", "from -100 to 100", [](const Loaded& l) { return l.level.scene->playerLaneZ; }},
        {"level_scene.json", "/rivalLaneZ", -500, "'rivalLaneZ'", "from -100 to 100", [](const Loaded& l) { return l.level.scene->rivalLaneZ; }},
        {"level_scene.json", "/safeZone", -1, "'safeZone'", "from 0 to 1000", [](const Loaded& l) { return l.level.scene->safeZone; }},
        {"level_scene.json", "/secondWaveZOffset", 1e6, "'secondWaveZOffset'", "from -100 to 100", [](const Loaded& l) { return l.level.scene->secondWaveZOffset; }},
        {"level_scene.json", "/stripColumns", INT_MAX, "'stripColumns'", "from 3 to 201", [](const Loaded& l) { return l.level.scene->stripColumns; }},
        {"level_scene.json", "/columnSpacing", 0, "'columnSpacing'", "from 0.1 to 10", [](const Loaded& l) { return l.level.scene->columnSpacing; }},
        {"level_scene.json", "/cleanerOffsetX", 160, "'cleanerOffsetX'", "from -1000 to -20", [](const Loaded& l) { return l.level.scene->cleanerOffsetX; }},
        {"level_scene.json", "/cameraOffset", json::array({0, 1e9, 0}), "'cameraOffset'", "from -500 to 500", [](const Loaded& l) { return l.level.scene->cameraOffset.y; }},
        {"level_scene.json", "/cameraPitchDegrees", 90, "'cameraPitchDegrees'", "from -89 to 89", [](const Loaded& l) { return l.level.scene->cameraPitchDegrees; }},
        {"level_scene.json", "/cameraYawDegrees", 720, "'cameraYawDegrees'", "from -360 to 360", [](const Loaded& l) { return l.level.scene->cameraYawDegrees; }},
        {"level_scene.json", "/cameraFovDegrees", 0, "'cameraFovDegrees'", "from 10 to 120", [](const Loaded& l) { return l.level.scene->cameraFovDegrees; }},
        {"level_scene.json", "/cameraXOffset", 1e6, "'cameraXOffset'", "from -200 to 200", [](const Loaded& l) { return l.level.scene->cameraXOffset; }},
        {"level_scene.json", "/coinsPerArc", 0, "'coinsPerArc'", "from 1 to 20", [](const Loaded& l) { return l.level.scene->coinsPerArc; }},
        {"level_scene.json", "/coinArcLength", -24, "'coinArcLength'", "from 0 to 200", [](const Loaded& l) { return l.level.scene->coinArcLength; }},
        {"level_scene.json", "/coinArcRise", 1e9, "'coinArcRise'", "from 0 to 50", [](const Loaded& l) { return l.level.scene->coinArcRise; }},
        {"level_scene.json", "/coinArcPrewarm", INT_MAX, "'coinArcPrewarm'", "from 0 to 200", [](const Loaded& l) { return l.level.scene->coinArcPrewarm; }},
        {"level_scene.json", "/coinReserve", -1, "'coinReserve'", "from 0 to 1000", [](const Loaded& l) { return l.level.scene->coinReserve; }},
        // A count that is not a whole number, and one beyond every integer type the game uses.
        {"level_scene.json", "/coinsPerArc", 5.5, "'coinsPerArc'", "from 1 to 20", [](const Loaded& l) { return l.level.scene->coinsPerArc; }},
        {"level_scene.json", "/coinReserve", UINT64_MAX, "'coinReserve'", "from 0 to 1000", [](const Loaded& l) { return l.level.scene->coinReserve; }},
        {"level_scene.json", "/obstacles/0/prewarm", 1000000000, "'obstacles[0].prewarm'", "from 0 to 100", [](const Loaded& l) { return l.level.scene->obstacles.at(0).prewarm; }},
        {"level_scene.json", "/obstacles/1/minHeight", -5, "'obstacles[1].minHeight'", "from 0 to 100", [](const Loaded& l) { return l.level.scene->obstacles.at(1).minHeight; }},
        {"level_scene.json", "/obstacles/2/maxHeight", 1e9, "'obstacles[2].maxHeight'", "from 0 to 100", [](const Loaded& l) { return l.level.scene->obstacles.at(2).maxHeight; }},
        // The ad network and the animations: the built-in values differ from the shipped file
        // on purpose (a full fill rate; still surfers, since half a state machine cannot play).
        {"settings.json", "/adNetwork/fillRate01", 1.5, "'adNetwork.fillRate01'", "from 0 to 1", [](const Loaded& l) { return l.ads.adNetwork.fillRate01; }, false},
        {"settings.json", "/adNetwork/loadLatencySeconds", -1, "'adNetwork.loadLatencySeconds'", "from 0 to 600", [](const Loaded& l) { return l.ads.adNetwork.loadLatencySeconds; }},
        {"settings.json", "/adNetwork/seed", -1, "'adNetwork.seed'", "from 0 to 4294967295", [](const Loaded& l) { return l.ads.adNetwork.seed; }},
        {"animations.json", "/states/0/duration", 0, "'states[0].duration'", "from 0.01 to 60", [](const Loaded& l) { return l.animations->Find("Idle")->clip.duration; }, false},
        {"animations.json", "/states/1/tracks/0/keys/1/r", json::array({0, 1e6, 0}), "'states[1].tracks[0].keys[1].r'", "from -3600 to 3600", [](const Loaded& l) { return double(l.animations->states.size()); }, false},
    };
    return fields;
}

// Every row gets its own copy of the assets with just one value changed, so exactly one error line
// is expected. A second line would mean that the rejected value had also upset another field.
TEST(BadAssetRanges, AValueOutOfRangeIsOneLineNamingFileFieldValueAndRangeAndTheBuiltInValueIsUsed) {
    const Loaded builtIn = BuiltIn();
    for (const Field& f : Fields()) {
        SCOPED_TRACE(std::string(f.file) + f.pointer);
        // Made anew for each row, since the copy would fail on files left from the row before.
        ScratchDir dir("asset-range");
        CopyAssetsWith(dir.path / "a", f.file, {{f.pointer, f.bad}});
        // Has to exist before the load, because the error lines are written while the files are
        // read.
        LogCapture log;
        const Loaded l = LoadFrom(dir.path / "a");
        const std::vector<std::string> errors = ErrorTexts(log);
        // The message indexes errors[1] only when the count is not 1. With the empty case handled
        // first, there are then at least two lines.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error line" : errors[0] + " / " + errors[1]);
        // The value is looked for in the library's compact form, so an array must be quoted whole:
        // the cameraOffset row expects [0,1000000000.0,0] in the line, not just the element that
        // is out of range.
        for (const std::string& part : {std::string(f.file), std::string(f.named), f.bad.dump(), std::string(f.range)})
            EXPECT_NE(errors[0].find(part), std::string::npos) << "'" << part << "' missing from: " << errors[0];
        // An exact comparison is right even for fractions: both sides should hold the same
        // default, with no arithmetic in between.
        EXPECT_EQ(f.get(l), f.get(builtIn));
    }
}

TEST(BadAssetRanges, TheBuiltInValuesAreTheShippedOnesAndTheShippedOnesAreInRange) {
    LogCapture log;
    const Loaded shipped = LoadFrom(SWELL_ASSET_SOURCE_DIR);
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(ErrorTexts(log).empty()) << ErrorTexts(log).front();
    const Loaded builtIn = BuiltIn();
    for (const Field& f : Fields()) {
        // Leaves out the fill rate and both animation rows, where equality is not expected.
        if (f.shippedIsBuiltIn) {
            EXPECT_EQ(f.get(shipped), f.get(builtIn)) << f.file << f.pointer;
        }
    }
    // A reference into the config owned by `shipped`, which therefore has to stay alive until the
    // last comparison.
    const LevelSceneConfig& s = *shipped.level.scene;
    const LevelSceneConfig d;
    // Stops the test on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(s.obstacles.size(), d.obstacles.size());
    for (size_t i = 0; i < d.obstacles.size(); ++i) {
        EXPECT_EQ(s.obstacles[i].name, d.obstacles[i].name);
        EXPECT_EQ(s.obstacles[i].shape, d.obstacles[i].shape);
        EXPECT_EQ(s.obstacles[i].bothWaves, d.obstacles[i].bothWaves);
        // Pointers to members let one check cover both heights. The list needs a single member
        // type, so fields of other types are compared on their own lines.
        for (auto get : {&ObstaclePoolDef::minHeight, &ObstaclePoolDef::maxHeight})
            EXPECT_EQ(s.obstacles[i].*get, d.obstacles[i].*get) << s.obstacles[i].name;
        EXPECT_EQ(s.obstacles[i].prewarm, d.obstacles[i].prewarm) << s.obstacles[i].name;
    }
    // Compares whole lists: the table's ObstacleZ row looks at the first element only, and
    // ObstacleHeights has no row.
    EXPECT_EQ(shipped.level.levelGeneration->ObstacleHeights, LevelGenerationConfig{}.ObstacleHeights);
    EXPECT_EQ(shipped.level.levelGeneration->ObstacleZ, LevelGenerationConfig{}.ObstacleZ);
}

// Each value is within its own range (4000 and 3500 both lie in 500 to 20000, 20 and 10 both in 0
// to 100), so only the order of the pair is wrong. The loader reports that once, under the name of
// the upper bound.
TEST(BadAssetRanges, CrossedBoundsKeepTheBuiltInPair) {
    struct Case { const char* file; std::vector<std::pair<std::string, json>> changes; const char* named; };
    const Case cases[] = {
        {"level_generation.json", {{"/minDisLevel", 4000}, {"/maxDisLevel", 3500}}, "'maxDisLevel'"},
        {"level_scene.json", {{"/obstacles/0/minHeight", 20}, {"/obstacles/0/maxHeight", 10}}, "'obstacles[0].maxHeight'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        ScratchDir dir("asset-crossed");
        CopyAssetsWith(dir.path / "a", c.file, c.changes);
        LogCapture log;
        const LevelAssets l = LoadLevelAssets((dir.path / "a").string());
        ASSERT_EQ(ErrorTexts(log).size(), 1u);
        EXPECT_NE(ErrorTexts(log)[0].find(c.named), std::string::npos) << ErrorTexts(log)[0];
        // Both orders are checked in both cases, so the file that was left as shipped is covered
        // too.
        EXPECT_LE(l.levelGeneration->minDisLevel, l.levelGeneration->maxDisLevel);
        for (const ObstaclePoolDef& p : l.scene->obstacles) EXPECT_LE(p.minHeight, p.maxHeight) << p.name;
    }
}

// Counts of INT_MAX once asked for billions of objects (an uncaught bad_alloc, or gigabytes);
// a negative course length once gave only "the level scene did not come up".
class BadAssetsLevel : public GameTest {
protected:
    // The asset folder is a setting that outlives a test. It is put back here and not at the end
    // of the test body, so that a failed ASSERT, which returns early, cannot leave later tests
    // reading a scratch folder.
    void TearDown() override {
        SetAssetDirectory(SWELL_ASSET_SOURCE_DIR);
        GameTest::TearDown();
    }
};

TEST_F(BadAssetsLevel, HugeCountsAndANegativeCourseStillGiveALevelThatPlaysToTheEnd) {
    ScratchDir dir("asset-level");
    const fs::path assets = dir.path / "a";
    CopyAssetsWith(assets, "level_scene.json",
                   {{"/obstacles/0/prewarm", INT_MAX}, {"/coinArcPrewarm", INT_MAX}, {"/coinReserve", INT_MAX},
                    {"/stripColumns", INT_MAX}, {"/coinsPerArc", INT_MAX}});
    // The second file is edited in place, since another call of CopyAssetsWith would try to copy
    // the whole folder over itself.
    json generation = json::parse(ReadText(assets / "level_generation.json"));
    // The two lengths are in the right order and both negative, so each breaks its own range and
    // each must be named in an error.
    generation["minDisLevel"] = -3300;
    generation["maxDisLevel"] = -3000;
    std::ofstream(assets / "level_generation.json", std::ios::binary | std::ios::trunc) << generation.dump();
    // Has to come before Begin(), which starts the game from the folder set at that moment.
    SetAssetDirectory(assets.string());

    GameSession& s = Begin();
    std::vector<std::string> errors;
    for (const LogLine& l : log.lines)
        if (l.kind == LogKind::Error) errors.push_back(l.text);
    for (const char* field : {"obstacles[0].prewarm", "coinArcPrewarm", "coinReserve", "stripColumns", "coinsPerArc",
                              "minDisLevel", "maxDisLevel"}) {
        // Counts the lines that name the field. The quotes are part of the search, so a longer
        // name containing this one does not match. Exactly one is wanted: none means the value was
        // accepted, two that it was reported twice.
        int naming = 0;
        for (const std::string& e : errors) naming += e.find(std::string("'") + field + "'") != std::string::npos;
        EXPECT_EQ(naming, 1) << field;
    }
    SurferBot bot(3);
    const LevelResult r = s.PlayLevel(bot);
    EXPECT_TRUE(r.finished) << "the level reaches its end with the built-in values";
    EXPECT_GT(r.seconds, 20) << "a course of the built-in length, not one that ends at the start";
}

// The ranges are what the game can use: a level built at every lower bound, and one at every
// upper bound, loads without an error line and plays; the short one reaches its end.
TEST_F(BadAssetsLevel, ALevelAtEveryBoundOfTheRangesLoadsAndPlays) {
    using Changes = std::vector<std::pair<std::string, json>>;
    // Sixteen pools cycling through three kinds by i % 3, which gives six Rocks, five Buoys and
    // five Bridges. Each asks for 100 prewarmed copies, 1600 over the list, with the full height
    // range from 0 to 100.
    json highPools = json::array();
    for (int i = 0; i < 16; ++i)
        highPools.push_back({{"name", std::array{"Rock", "Buoy", "Bridge"}[i % 3]},   // themed by name and shape
                             {"shape", std::array{"pillar", "float", "beam"}[i % 3]},
                             {"minHeight", 0}, {"maxHeight", 100}, {"bothWaves", true}, {"prewarm", 100}});
    // One list of changes for each of the three files, then the time limit handed to PlayLevel and
    // whether the level should end within it.
    struct Case {
        const char* name;
        Changes generation, physics, scene;
        float playSeconds;
        bool reachesTheEnd;
    };
    // At the lower bounds the course is 500 long, which takes 25 s even at the slow speed of 20,
    // well inside the 60 s limit. At the upper bounds, 20000 in 15 s would need over 1300 units a
    // second, so that level must still be running. Equal minimum and maximum values are allowed,
    // and the lone lower-bound pool leaves out shape and bothWaves, so both must be optional.
    const Case cases[] = {
        {"every lower bound",
         {{"/minDisLevel", 500}, {"/maxDisLevel", 500}, {"/addDistancePer10Level", 0}, {"/CoinsHeihgt", 0}},
         {{"/WaveHeight", 1}, {"/WaveUpingSpeed", 1}, {"/obstacleHeightWave", 0}},
         {{"/playerLaneZ", -100}, {"/rivalLaneZ", -100}, {"/safeZone", 0}, {"/secondWaveZOffset", -100},
          {"/stripColumns", 3}, {"/columnSpacing", 0.1}, {"/cleanerOffsetX", -1000},
          {"/cameraOffset", json::array({-500, -500, -500})}, {"/cameraPitchDegrees", -89}, {"/cameraYawDegrees", -360},
          {"/cameraFovDegrees", 10}, {"/cameraXOffset", -200}, {"/coinsPerArc", 1}, {"/coinArcLength", 0},
          {"/coinArcRise", 0}, {"/coinArcPrewarm", 0}, {"/coinReserve", 0},
          {"/obstacles", json::array({{{"name", "Rock"}, {"minHeight", 0}, {"maxHeight", 0}, {"prewarm", 0}}})}},
         60, true},
        {"every upper bound",
         {{"/minDisLevel", 20000}, {"/maxDisLevel", 20000}, {"/addDistancePer10Level", 1000}, {"/CoinsHeihgt", 100}},
         {{"/WaveHeight", 100}, {"/WaveUpingSpeed", 200}, {"/obstacleHeightWave", 100}},
         {{"/playerLaneZ", 100}, {"/rivalLaneZ", 100}, {"/safeZone", 1000}, {"/secondWaveZOffset", 100},
          {"/stripColumns", 201}, {"/columnSpacing", 10}, {"/cleanerOffsetX", -20},
          {"/cameraOffset", json::array({500, 500, 500})}, {"/cameraPitchDegrees", 89}, {"/cameraYawDegrees", 360},
          {"/cameraFovDegrees", 120}, {"/cameraXOffset", 200}, {"/coinsPerArc", 20}, {"/coinArcLength", 200},
          {"/coinArcRise", 50}, {"/coinArcPrewarm", 200}, {"/coinReserve", 1000}, {"/obstacles", highPools}},
         15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("asset-bounds");
        const fs::path assets = dir.path / "a";
        // This call comes first because it creates the folder; the loop below then changes the
        // other two files inside it.
        CopyAssetsWith(assets, "level_scene.json", c.scene);
        for (const auto& [file, changes] : {std::pair{"level_generation.json", c.generation},
                                            std::pair{"physics_parameters.json", c.physics}}) {
            json j = json::parse(ReadText(assets / file));
            for (const auto& [pointer, value] : changes) j[json::json_pointer(pointer)] = value;
            std::ofstream(assets / file, std::ios::binary | std::ios::trunc) << j.dump();
        }
        SetAssetDirectory(assets.string());
        // Drops the lines of the previous case, so that an error is reported under the case that
        // caused it.
        log.lines.clear();
        GameSession& s = Begin();
        for (const LogLine& l : log.lines) EXPECT_NE(l.kind, LogKind::Error) << l.text << " on " << l.context;
        SurferBot bot(5);
        const LevelResult r = s.PlayLevel(bot, c.playSeconds);
        // Checked in both directions: the long course must not count as finished when its time
        // runs out.
        EXPECT_EQ(r.finished, c.reachesTheEnd);
        LevelController* lc = LevelController::Self();
        ASSERT_TRUE(lc && lc->Player);
        // The finite check is needed beside the comparison, because an infinite position would
        // also be greater than 0.
        EXPECT_TRUE(std::isfinite(lc->Player->position().x) && lc->Player->position().x > 0) << "the surfer rode forwards";
        // The loop starts a game twice within one test, so the clean-up between the cases has to
        // happen here and cannot wait for TearDown. `s` and `lc` belong to the game that is ending
        // and are not used after this.
        FreshProcess();
        session.reset();
    }
}

}  // namespace
}  // namespace swell::test
