// The shipped data assets: they load cleanly, the registry declares every event the game
// reports with the number of values it is reported with, and broken files fall back.
#include "scene/LevelAssets.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

// Checks the asset loaders through both the values they return and the errors they log.
// LogCaptureScope swaps the stderr sink for one in memory while it lives, so a test can count
// error lines and keep them off the console. The first two tests load the shipped directory; the
// last feeds JSON text straight to the parsers.
struct LogCaptureScope {
    MemoryLogSink sink;
    LogCaptureScope() {
        Log::AddSink(&sink);
        Log::RemoveSink(Log::StderrSink());
    }
    // The sink is unregistered here, before the member itself is destroyed, so the log never holds
    // a pointer to a dead sink.
    ~LogCaptureScope() {
        Log::RemoveSink(&sink);
        Log::AddSink(Log::StderrSink());
    }
};

TEST(LevelAssets, TheShippedAssetsLoadWithoutErrors) {
    LogCaptureScope capture;
    LevelAssets a = LoadLevelAssets(AssetDirectory());
    // The message is evaluated only on failure, when there is at least one line for front() to
    // return.
    EXPECT_TRUE(capture.sink.lines.empty()) << capture.sink.lines.front().text;
    ASSERT_TRUE(a.levelGeneration && a.physics && a.scene && a.telemetry);
    EXPECT_LT(a.levelGeneration->minDisLevel, a.levelGeneration->maxDisLevel);
    EXPECT_FALSE(a.scene->obstacles.empty());
    // Coin arcs must be placeable: every coin arc gets a coin pool that serves height 0.
    EXPECT_GT(a.scene->coinsPerArc, 0);
}

TEST(LevelAssets, TheRegistryDeclaresEveryReportedEventWithItsNumberOfValues) {
    LevelAssets a = LoadLevelAssets(AssetDirectory());
    const TelemetryRegistryDef& r = *a.telemetry;
    // The two lists run in parallel: an event's position in eventNames picks its parameter string
    // below.
    ASSERT_EQ(r.eventNames.size(), r.eventParameters.size());
    const std::pair<const char*, size_t> reported[] = {
        {"session_first", 0}, {"session_start", 0},      {"level_started", 1},      {"level_completed", 1},
        {"level_failed", 1},  {"buy_upgrade_speed", 0},  {"buy_upgrade_jump", 0},   {"inter_started", 0},
        {"rewarded_started", 1}, {"rewarded_completed", 1}, {"banner_started", 0}, {"interstitial_closed", 0},
    };
    for (auto [name, count] : reported) {
        auto it = std::find(r.eventNames.begin(), r.eventNames.end(), name);
        // Has to stop the test here, since the end iterator would index past eventParameters.
        ASSERT_NE(it, r.eventNames.end()) << name;
        EXPECT_EQ(TelemetryManager::SplitParameters(r.eventParameters[size_t(it - r.eventNames.begin())]).size(), count)
            << name;
    }
}

TEST(LevelAssets, BrokenFilesAndFieldsKeepTheDefaultsWithOneErrorLine) {
    struct Case { const char* text; int errors; float minDis; };
    const LevelGenerationConfig defaults;
    const Case cases[] = {
        {"not json", 1, defaults.minDisLevel},
        {"[1, 2]", 1, defaults.minDisLevel},
        {R"({"minDisLevel": "far", "maxDisLevel": 4100})", 1, defaults.minDisLevel},
        {R"({"minDisLevel": 3000})", 0, 3000},
    };
    // A new capture for each case starts the error count at zero.
    for (const Case& c : cases) {
        LogCaptureScope capture;
        auto config = ParseLevelGenerationConfig(c.text, "test.json");
        EXPECT_EQ(int(capture.sink.lines.size()), c.errors) << c.text;
        EXPECT_EQ(config->minDisLevel, c.minDis) << c.text;
    }
    LogCaptureScope capture;
    // Two values need correcting: "cube" falls back to Pillar, and 40 columns become 41 so that
    // one lies in the middle, with 20 on each side. Both are logged, hence two lines.
    auto scene = ParseLevelSceneConfig(R"({"obstacles": [{"name": "Rock", "shape": "cube"}], "stripColumns": 40})", "s.json");
    EXPECT_EQ(scene->obstacles[0].shape, ObstacleShape::Pillar);
    EXPECT_EQ(scene->stripColumns, 41) << "an even strip has no central column";
    EXPECT_EQ(capture.sink.lines.size(), 2u);
}

}  // namespace
}  // namespace swell::test
