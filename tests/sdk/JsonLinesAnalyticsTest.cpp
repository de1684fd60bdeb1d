/*
 * Checks an analytics sink that turns each event into one line of JSON, buffers it and appends it
 * to a file in the data folder. Lines go out on an explicit send, on destruction, after chosen
 * events or when the buffer is full. The clock is a function passed in, which lets the tests fix
 * the recorded times. Several tests close the sink in an inner block, because the destructor's
 * write must happen before the file is read back.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/sdk/SdkTestSupport.h"

namespace swell {
namespace {

using nlohmann::json;
using test::LogCapture;
using test::ReadFile;
using test::SplitLines;
using test::TempDir;

// Parses line by line, since the file as a whole is not one JSON value. A damaged line makes the
// parse throw, so the torn-line test splits the text itself.
std::vector<json> ReadEvents(const std::filesystem::path& file) {
    std::vector<json> out;
    for (const auto& line : SplitLines(ReadFile(file))) out.push_back(json::parse(line));
    return out;
}

TEST(JsonLinesAnalytics, AppendsBufferedEventsOnSendAndAtDestruction) {
    TempDir dir;
    const auto file = dir.path / JsonLinesAnalytics::kFileName;
    // The sink's clock reads this variable by reference, so assigning to it moves time for later
    // reports. It must outlive the sink.
    double now = 1.5;
    {
        JsonLinesAnalytics sink(dir.path, [&now] { return now; });
        sink.ReportEvent("level_started", {{"level", 3}});
        // Time moves on before the send, yet the first event must still read 1.5: the stamp is
        // taken at the report, not at the write.
        now = 2.25;
        sink.ReportEvent("rewarded_started", {{"placement", std::string("get_x5")}, {"bonus", 0.5f}});
        sink.ReportEvent("session_start", {});
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the buffer is sent";

        sink.SendEventsBuffer();
        auto events = ReadEvents(file);
        ASSERT_EQ(events.size(), 3u);
        // Parsed values are compared, so the order of keys does not count here; the raw text is
        // searched below to check that order.
        EXPECT_EQ(events[0], json::parse(R"({"name":"level_started","params":{"level":3},"time":1.5})"));
        EXPECT_EQ(events[1]["name"], "rewarded_started");
        EXPECT_EQ(events[1]["params"]["placement"], "get_x5");
        EXPECT_FLOAT_EQ(events[1]["params"]["bonus"].get<float>(), 0.5f);
        EXPECT_DOUBLE_EQ(events[1]["time"].get<double>(), 2.25);
        // An event without parameters still carries an empty object, not null.
        EXPECT_EQ(events[2]["params"], json::object());
        // Parameters keep the order the reporter gave.
        EXPECT_NE(SplitLines(ReadFile(file))[1].find(R"("params":{"placement":"get_x5","bonus":0.5})"), std::string::npos);

        sink.SendEventsBuffer();   // an empty buffer writes nothing
        EXPECT_EQ(ReadEvents(file).size(), 3u);

        now = 9.0;
        // Left unsent on purpose, so that only the destructor can write it.
        sink.ReportEvent("level_completed", {{"level", 4}});
    }
    auto events = ReadEvents(file);
    ASSERT_EQ(events.size(), 4u) << "the destructor flushes what is left";
    EXPECT_EQ(events[3]["name"], "level_completed");
    EXPECT_DOUBLE_EQ(events[3]["time"].get<double>(), 9.0);
}

TEST(JsonLinesAnalytics, TwoSinksOnOneFileLoseNothing) {
    TempDir dir;
    {
        JsonLinesAnalytics first(dir.path, [] { return 1.0; });
        JsonLinesAnalytics second(dir.path, [] { return 2.0; });
        for (int i = 0; i < 50; ++i) {
            first.ReportEvent("a", {{"i", i}});
            second.ReportEvent("b", {{"i", i}});
            // The unequal intervals make the two sinks' writes interleave. The first sends for the
            // last time at 49 and has nothing left, while the second last sends at 45 and leaves
            // events 46 to 49 to its destructor.
            if (i % 7 == 0) first.SendEventsBuffer();
            if (i % 5 == 0) second.SendEventsBuffer();
        }
    }   // both flush the rest at destruction
    // Each sink gets its own running number, because the order between the two is not fixed. If
    // event 3 were lost, 4 would meet an expected 3; a repeated event fails in the same way.
    int a = 0, b = 0, aNext = 0, bNext = 0;
    for (const auto& e : ReadEvents(dir.path / JsonLinesAnalytics::kFileName)) {
        const int i = e["params"]["i"];
        if (e["name"] == "a") EXPECT_EQ(i, aNext++) << "each sink's events stay in order";
        else EXPECT_EQ(i, bNext++);
        (e["name"] == "a" ? a : b)++;
    }
    EXPECT_EQ(a, 50);
    EXPECT_EQ(b, 50);
}

TEST(JsonLinesAnalytics, TornLastLineFromACrashDoesNotSpoilNewLines) {
    TempDir dir;
    const auto file = dir.path / JsonLinesAnalytics::kFileName;
    // The file ends inside an object with no newline. Appending straight to it would join the new
    // event to the torn text and make that event unreadable as well.
    test::WriteFile(file, "{\"name\":\"kept\",\"params\":{},\"time\":0.0}\n{\"name\":\"tor");
    {
        JsonLinesAnalytics sink(dir.path, [] { return 3.0; });
        sink.ReportEvent("after_crash", {{"n", 1}});
    }
    auto lines = SplitLines(ReadFile(file));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(json::parse(lines[0])["name"], "kept");
    // The torn text stays as it was, closed off on its own line, so a reader loses that event
    // alone.
    EXPECT_EQ(lines[1], "{\"name\":\"tor");
    EXPECT_EQ(json::parse(lines[2])["name"], "after_crash");
}

TEST(JsonLinesAnalytics, FailedWriteLogsOnceAndKeepsTheBuffer) {
    TempDir dir;
    const auto dataDir = dir.path / "data";
    // A plain file at the folder's path makes the write fail without relying on permissions, which
    // differ between platforms and users.
    test::WriteFile(dataDir, "a file where the data folder should be");
    LogCapture log;
    JsonLinesAnalytics sink(dataDir, [] { return 1.0; });
    sink.ReportEvent("level_started", {{"level", 1}});
    sink.ReportEvent("level_failed", {{"level", 0}});

    EXPECT_FALSE(sink.Flush());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.AnyLineContains("analytics.jsonl"));
    // A failed flush must drop nothing, so both events wait for the next attempt.
    EXPECT_EQ(sink.BufferedCount(), 2u);

    // Only the blocking file is removed, so the second flush also has to create the folder.
    std::filesystem::remove(dataDir);   // the folder becomes writable: the kept events go out
    EXPECT_TRUE(sink.Flush());
    EXPECT_EQ(sink.BufferedCount(), 0u);
    EXPECT_EQ(ReadEvents(dataDir / JsonLinesAnalytics::kFileName).size(), 2u);
    EXPECT_EQ(log.Errors(), 1);
}

TEST(JsonLinesAnalytics, InvalidUtf8IsWrittenNotThrown) {
    TempDir dir;
    {
        JsonLinesAnalytics sink(dir.path, nullptr);
        // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that is not completed.
        // The JSON library's default output throws on either, so the event's name and its
        // parameter are both tried.
        EXPECT_NO_THROW(sink.ReportEvent("bad\xff", {{"placement", std::string("get\xc3")}}));
    }
    // Parsing rejects invalid UTF-8, so reading the event back shows that the bad bytes were
    // replaced or removed.
    auto events = ReadEvents(dir.path / JsonLinesAnalytics::kFileName);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["time"], 0.0) << "no clock reads as 0";
}

// A small cap stands for the shipped 1 MiB one: every line written is in the file or the one
// old file, newest last, neither file passes the cap, and lines only ever leave by rotation.
TEST(JsonLinesAnalytics, RotatesBeforeTheCapAndKeepsOneOldFile) {
    struct Case {
        const char* name;
        size_t capBytes;
        int flushEvery;   // events per send
    };
    // In the last case a send of 40 events, at over 50 bytes a line, passes 2000 bytes against a
    // cap of 250, so one send has to be split over several rotations.
    for (const Case c : {Case{"one event per send", 400, 1}, Case{"many events per send", 400, 7},
                         Case{"a send larger than the cap", 250, 40}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        JsonLinesAnalytics sink(dir.path, [] { return 1.0; }, {.fileCapBytes = c.capBytes});
        for (int i = 0; i < 120; ++i) {
            sink.ReportEvent("level_started", {{"level", i}});
            if ((i + 1) % c.flushEvery == 0) {
                ASSERT_TRUE(sink.Flush());
            }
        }
        // With 7 events per send, 17 sends cover 119 events and this one writes the last. For 1
        // and 40 the buffer is already empty, and an empty flush must also succeed.
        ASSERT_TRUE(sink.Flush());
        const auto now = dir.path / JsonLinesAnalytics::kFileName, old = dir.path / JsonLinesAnalytics::kOldFileName;
        // `file_size` throws for an absent file, so these two checks also prove that a rotation
        // took place.
        EXPECT_LE(std::filesystem::file_size(now), c.capBytes);
        EXPECT_LE(std::filesystem::file_size(old), c.capBytes);
        std::vector<int> levels;
        // The old file is read first, so the levels should rise across the boundary between the
        // files.
        for (const auto& f : {old, now})
            for (const auto& e : ReadEvents(f)) levels.push_back(e["params"]["level"]);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels.back(), 119);
        // The first level is not required to be 0, because earlier events may have left with a
        // replaced old file.
        for (size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(levels[i], levels[i - 1] + 1) << "no gap, in order";
        // Rotation should wait until the next line does not fit. With 58-byte lines and a cap of
        // 400, six lines make 348 and a seventh would make 406, so the old file plus one new line
        // already exceeds the cap.
        EXPECT_GE(std::filesystem::file_size(now) + std::filesystem::file_size(old), c.capBytes)
            << "the old file was not dropped early";
    }
}

TEST(JsonLinesAnalytics, ALevelEndGoesToDiskAtOnceAndABigBufferWithoutBeingAsked) {
    TempDir dir;
    const auto file = dir.path / JsonLinesAnalytics::kFileName;
    // Only the event named in `flushAfter` forces a write at once; others wait for the 1000-byte
    // limit.
    JsonLinesAnalytics sink(dir.path, [] { return 1.0; }, {.bufferBytes = 1000, .flushAfter = {"level_failed"}});
    sink.ReportEvent("level_started", {{"level", 1}});
    EXPECT_FALSE(std::filesystem::exists(file)) << "buffered";
    sink.ReportEvent("level_failed", {{"level", 0}});
    EXPECT_EQ(ReadEvents(file).size(), 2u) << "the level's end takes what came before it along";
    for (int i = 0; i < 40; ++i) sink.ReportEvent("coin", {{"i", i}});   // ~1.2 KB
    EXPECT_GT(ReadEvents(file).size(), 2u) << "written once the buffer holds its limit";
    // The loop never flushes by itself, so a count below 40 means that the sink emptied its buffer
    // along the way. Events reported after that write may still be waiting.
    EXPECT_LT(sink.BufferedCount(), 40u);
}

}  // namespace
}  // namespace swell
