/*
 * Checks how racer physics settings are read from JSON text and from a file, judging both the
 * resulting values and the log lines raised on the way. A memory sink is attached only around the
 * parse or load calls, so the lines counted belong to them. Expected fallbacks come from a
 * default-constructed config, so changing a default value does not break these tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/core/Log.h"
#include "racers/PhysicsParametersConfig.h"

namespace swell::test {
namespace {

// The error lines are what these tests read; keep them off the test output.
struct QuietLog {
    QuietLog() { Log::RemoveSink(Log::StderrSink()); }
    ~QuietLog() { Log::AddSink(Log::StderrSink()); }
};

TEST(PhysicsParametersConfig, ReadsFieldsAndFallsBackWithOneErrorLine) {
    QuietLog quiet;
    const PhysicsParametersConfig defaults;
    struct Case { const char* json; float waveHeight, upingSpeed, obstacle; int errors; const char* mentions; };
    // A wrong type costs only that field: with WaveHeight "high", the 12 for WaveUpingSpeed is
    // still taken. Text that does not parse, or is not an object, yields defaults throughout, so
    // the 24 in the cut-off text is dropped.
    for (auto c : {Case{R"({"WaveHeight": 24, "WaveUpingSpeed": 18.5, "obstacleHeightWave": 6})", 24, 18.5f, 6, 0, ""},
                   Case{R"({"WaveUpingSpeed": 12})", defaults.WaveHeight(), 12, defaults.obstacleHeightWave, 0, ""},
                   Case{R"({"WaveHeight": "high", "WaveUpingSpeed": 12})", defaults.WaveHeight(), 12,
                        defaults.obstacleHeightWave, 1, "'WaveHeight'"},
                   Case{R"({"WaveHeight": 24,)", defaults.WaveHeight(), defaults.WaveUpingSpeed,
                        defaults.obstacleHeightWave, 1, "not valid JSON"},
                   Case{R"([1, 2])", defaults.WaveHeight(), defaults.WaveUpingSpeed, defaults.obstacleHeightWave, 1,
                        "not a JSON object"}}) {
        MemoryLogSink sink;
        Log::AddSink(&sink);
        auto cfg = ParsePhysicsParametersConfig(c.json, "physics.json");
        // Detached before the first ASSERT, which returns on failure and would leave Log holding a
        // pointer to a destroyed sink.
        Log::RemoveSink(&sink);
        ASSERT_TRUE(cfg);
        EXPECT_EQ(cfg->WaveHeight(), c.waveHeight) << c.json;
        EXPECT_EQ(cfg->WaveUpingSpeed, c.upingSpeed) << c.json;
        EXPECT_EQ(cfg->obstacleHeightWave, c.obstacle) << c.json;
        // ASSERT rather than EXPECT, because lines[0] is read below.
        ASSERT_EQ(int(sink.lines.size()), c.errors) << c.json;
        if (c.errors) {
            EXPECT_EQ(sink.lines[0].kind, LogKind::Error);
            EXPECT_NE(sink.lines[0].text.find("physics.json"), std::string::npos) << sink.lines[0].text;
            EXPECT_NE(sink.lines[0].text.find(c.mentions), std::string::npos) << sink.lines[0].text;
        }
    }
}

TEST(PhysicsParametersConfig, LoadsAFileOrTheDefaultsWhenItIsMissing) {
    QuietLog quiet;
    const std::string path = testing::TempDir() + "physics_test.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(path) << R"({"WaveHeight": 28})";
    MemoryLogSink sink;
    Log::AddSink(&sink);
    EXPECT_EQ(LoadPhysicsParametersConfig(path)->WaveHeight(), 28);
    EXPECT_TRUE(sink.lines.empty());
    std::remove(path.c_str());
    auto cfg = LoadPhysicsParametersConfig(path);
    Log::RemoveSink(&sink);
    EXPECT_EQ(cfg->WaveHeight(), PhysicsParametersConfig{}.WaveHeight());
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_NE(sink.lines[0].text.find(path), std::string::npos);
}

}  // namespace
}  // namespace swell::test
