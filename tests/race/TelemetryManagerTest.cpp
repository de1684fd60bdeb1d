// The analytics registry: names paired with values, undeclared events and wrong counts
// dropped with an error line, the debug line, the forced send.
#include "platform/backend/Runtime.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

// Each test drives one TelemetryManager on a "Global" object and reads the outcome from two
// recorders: sdk for what was reported, log for what was written. Both are declared before rt, so
// they are destroyed after it.
class Telemetry : public ::testing::Test {
protected:
    RecordingAnalytics sdk;
    MemoryLogSink log;
    Runtime rt;
    TelemetryManager* manager = nullptr;

    void SetUp() override {
        ResetGameStatics(1);
        TelemetryManager::UseSdk(&sdk);
        Log::AddSink(&log);
        // With the stderr sink off, the error lines that tests provoke reach only the memory log;
        // TearDown puts the sink back.
        Log::RemoveSink(Log::StderrSink());
        manager = &rt.scene.CreateObject("Global").AddComponent<TelemetryManager>();
        // The two lists pair up by index. "level_started" appears twice on purpose: the first
        // entry wins, so it takes one value, "level", and not the two that "ignored second" would
        // ask for.
        manager->eventNames = {"level_started", "session_start", "pair", "level_started"};
        manager->eventParameters = {" level ", "", "a  b", "ignored second"};
    }
    void TearDown() override {
        // log is a member of the fixture, so it must leave the global sink list before the fixture
        // is destroyed.
        Log::RemoveSink(&log);
        Log::AddSink(Log::StderrSink());
        ResetGameStatics(1);
    }
    int Errors() const {
        int n = 0;
        for (const LogLine& l : log.lines) n += l.kind == LogKind::Error;
        return n;
    }
};

TEST_F(Telemetry, PairsDeclaredNamesWithValuesInOrder) {
    manager->SendEvent("level_started", {3});
    manager->SendEvent("pair", false, {1, std::string("x")});
    manager->SendEvent("session_start", {});
    ASSERT_EQ(sdk.events.size(), 3u);
    EXPECT_EQ(sdk.events[0].fields, (EventFields{{"level", 3}}));
    EXPECT_EQ(sdk.events[1].fields, (EventFields{{"a", 1}, {"b", std::string("x")}}));
    EXPECT_TRUE(sdk.events[2].fields.empty());
    EXPECT_EQ(Errors(), 0);
    // Neither the two-argument call nor an explicit false forces a send.
    EXPECT_TRUE(sdk.sends.empty());
}

TEST_F(Telemetry, DropsUndeclaredEventsAndWrongCountsWithAnErrorLine) {
    struct Case { const char* name; std::vector<EventValue> values; const char* error; };
    // The first case differs from a declared name only in its capital L, so lookup is
    // case-sensitive. The others give one value too few or too many.
    const Case cases[] = {
        {"Level_started", {3}, "TelemetryManager: Event with name 'Level_started' dont exists"},
        {"level_started", {}, "TelemetryManager: Event with name 'level_started' dont have 1 parameters"},
        {"session_start", {1}, "TelemetryManager: Event with name 'session_start' dont have 0 parameters"},
        {"pair", {1}, "TelemetryManager: Event with name 'pair' dont have 2 parameters"},
    };
    for (const Case& c : cases) {
        // Cleared per case so that exactly one line is expected each time; sdk.events is left to
        // accumulate, as it must stay empty throughout.
        log.lines.clear();
        manager->SendEvent(c.name, c.values);
        EXPECT_TRUE(sdk.events.empty()) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_EQ(log.lines[0].kind, LogKind::Error);
        EXPECT_EQ(log.lines[0].text, c.error);
    }
}

// Names are split at spaces and trimmed of the same white space everywhere, the no-break
// space (C2 A0) included; white space inside a name stays.
TEST_F(Telemetry, SplitsParameterEntriesAtSpacesOnly) {
    struct Case { const char* entry; std::vector<std::string> names; };
    // In "a \t b" the middle piece is a lone tab, which trims to nothing and is dropped. A lone C2
    // byte is not a no-break space and stays. The literal before "b" is split because b would
    // otherwise be read as another hex digit of \xA0.
    const Case cases[] = {
        {"", {}}, {"   ", {}}, {" level ", {"level"}}, {"a  b", {"a", "b"}}, {"a\tb c", {"a\tb", "c"}}, {"a \t b", {"a", "b"}},
        {"level\xC2\xA0", {"level"}}, {"a \xC2\xA0" " b", {"a", "b"}}, {"\xC2\xA0\tlevel\n\xC2\xA0", {"level"}},
        {"\tlevel", {"level"}}, {"a\xC2\xA0" "b", {"a\xC2\xA0" "b"}}, {"\xC2", {"\xC2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TelemetryManager::SplitParameters(c.entry), c.names) << '"' << c.entry << '"';
}

TEST_F(Telemetry, DebugWritesOneLineAndForceSendsTheBuffer) {
    manager->debug = true;
    manager->SendEvent("level_started", true, {5});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].kind, LogKind::Plain);
    EXPECT_EQ(log.lines[0].text, "Send 'level_started' event \nlevel: 5\n");
    // The entry 1 is the number of events already reported when the send came; sending first would
    // have recorded 0.
    EXPECT_EQ(sdk.sends, (std::vector<size_t>{1})) << "sent after the event was reported";
}

TEST_F(Telemetry, ACopyFromAReloadedSceneDestroysItself) {
    GameObject& copy = rt.scene.CreateObject("Global");
    copy.AddComponent<TelemetryManager>();
    EXPECT_EQ(TelemetryManager::instance.Get(), manager);
    // The object is only marked for destruction at this point, so the reference is still valid to
    // read.
    EXPECT_TRUE(copy.destroyPending());
}

// Events sent while no SDK is attached are dropped, not kept for a later one.
TEST_F(Telemetry, WithoutAnSdkEventsGoNowhere) {
    TelemetryManager::UseSdk(nullptr);
    manager->SendEvent("level_started", true, {1});
    EXPECT_EQ(Errors(), 0);
    TelemetryManager::UseSdk(&sdk);
    EXPECT_TRUE(sdk.events.empty());
    manager->SendEvent("level_started", true, {2});
    ASSERT_EQ(sdk.events.size(), 1u);
    // The value 2 shows that the event sent without an SDK, with value 1, was not replayed.
    EXPECT_EQ(std::get<int>(sdk.events[0].fields.at(0).second), 2);
    EXPECT_EQ(sdk.sends, (std::vector<size_t>{1})) << "one forced send, with the one event";
}

}  // namespace
}  // namespace swell::test
