// The analytics file under kills: `swell --headless` plays on one data folder whose
// analytics.jsonl is a little short of its 1 MiB cap, so the run rotates it, and is ended at a
// random moment by SIGKILL or SIGTERM. After every run:
// - neither analytics.jsonl nor analytics.jsonl.1 is past the cap;
// - no line that was on disk before the run is lost (they are all in the two files);
// - every level the run printed has its level-end event in the files (the event goes to disk
//   before the level's line is printed), in the order played;
// - the run's events are the start of what the same seed reports when nothing stops it (no
//   gap, no line twice);
// - a run ended by SIGTERM ended by that signal, having written what it had reported: over
//   the campaign, some of them wrote events past their last level end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/reliability/ChildProcess.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCap = 1 << 20;

struct Events {
    int filler = 0;                       // lines planted before the run
    std::vector<std::string> names;       // the run's own events, in file order
    std::vector<int> levelEnds;           // the "level" of each level_completed / level_failed
    bool tornInside = false;              // an unreadable line that is not the last of its file
};

void ReadInto(const fs::path& file, Events& e) {
    const auto lines = Lines(ReadText(file));
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto j = nlohmann::json::parse(lines[i], nullptr, false);
        if (j.is_discarded() || !j.contains("name")) {
            e.tornInside = e.tornInside || i + 1 < lines.size();
            continue;
        }
        const std::string name = j["name"];
        if (name == "filler") { ++e.filler; continue; }
        e.names.push_back(name);
        if (name == "level_completed" || name == "level_failed") e.levelEnds.push_back(j["params"]["level"]);
    }
}

// That the runs met a stop inside a level is a check on the test itself. Under the sanitizers a
// scene reload takes most of a run's time, so a stop seldom lands in play; every run still
// checks what the file kept.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckStopsInPlay = false;
#else
constexpr bool kCheckStopsInPlay = true;
#endif

TEST(AnalyticsKill, FlushedEventsSurviveAKillAndTheFileKeepsItsCap) {
    std::mt19937 rng(std::random_device{}());
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ScratchDir dir("analytics-kill");
    const fs::path data = dir.path / "data";
    int stoppedWithLevelEvents = 0;
    // Ten runs, and more (up to twenty) until a SIGTERM has landed inside a level: where a stop
    // lands is chance, and the check below needs one that did.
    for (int run = 0; run < 10 || (kCheckStopsInPlay && stoppedWithLevelEvents == 0 && run < 20); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fs::remove_all(data);
        fs::create_directories(data);
        // Close to the cap: the run's first few levels pass it.
        const std::string filler = R"({"name":"filler","params":{},"time":0.0})" "\n";
        const int fillerLines = int((kCap - size_t(uniform(200, 4000))) / filler.size());
        {
            std::ofstream f(data / "analytics.jsonl", std::ios::binary);
            for (int i = 0; i < fillerLines; ++i) f << filler;
        }
        const bool term = run % 2 == 1;
        ChildOptions o;
        o.args = {"--headless", "--levels", "1000", "--seed", std::to_string(run), "--dt", "0.1", "--data", data.string()};
        o.stdoutFile = dir.path / "out.txt";
        o.stderrFile = dir.path / "err.txt";
        Child child;
        ASSERT_TRUE(child.Start(o));
        // A stop comes at a random moment of play: after the first level has been reported (a
        // loaded machine can take longer than a whole run's budget just to start the game).
        for (int waited = 0; waited < 20000 && Lines(ReadText(o.stdoutFile)).empty(); waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(uniform(0, 400)));
        child.Kill(term ? SIGTERM : SIGKILL);
        const ChildExit exit = child.Wait();
        EXPECT_EQ(exit.signal, term ? SIGTERM : SIGKILL) << "status " << exit.code << ": " << ReadText(o.stderrFile);

        for (const char* name : {"analytics.jsonl", "analytics.jsonl.1"})
            if (fs::exists(data / name)) {
                EXPECT_LE(fs::file_size(data / name), kCap) << name;
            }
        Events e;
        ReadInto(data / "analytics.jsonl.1", e);
        ReadInto(data / "analytics.jsonl", e);
        EXPECT_FALSE(e.tornInside);
        EXPECT_EQ(e.filler, fillerLines) << "lines flushed before the run are all kept";

        std::vector<int> printed;
        for (const std::string& line : Lines(ReadText(o.stdoutFile))) {
            int level = 0;
            char outcome[16] = {};
            if (std::sscanf(line.c_str(), "level %d %15s", &level, outcome) == 2)
                printed.push_back(std::string(outcome) == "win" ? level : level - 1);   // the event's "level"
        }
        ASSERT_GE(e.levelEnds.size(), printed.size()) << "a printed level's end event is missing";
        for (size_t i = 0; i < printed.size(); ++i) EXPECT_EQ(e.levelEnds[i], printed[i]) << "level end " << i;
        // The same seed played to the level after the stop, in a fresh folder, untouched.
        ChildOptions ref = o;
        ref.args[2] = std::to_string(printed.size() + 1);
        ref.args.back() = (dir.path / "reference").string();
        fs::remove_all(dir.path / "reference");
        ASSERT_EQ(RunToEnd(ref).code, 0);
        Events whole;
        ReadInto(dir.path / "reference" / "analytics.jsonl", whole);
        ASSERT_LE(e.names.size(), whole.names.size());
        for (size_t i = 0; i < e.names.size(); ++i) ASSERT_EQ(e.names[i], whole.names[i]) << "event " << i;
        if (term) {
            size_t lastEnd = 0;
            for (size_t i = 0; i < e.names.size(); ++i)
                if (e.names[i] == "level_completed" || e.names[i] == "level_failed") lastEnd = i + 1;
            stoppedWithLevelEvents += e.names.size() > lastEnd;
        }
    }
    if (kCheckStopsInPlay) {
        EXPECT_GT(stoppedWithLevelEvents, 0) << "no SIGTERM run wrote what it reported after its last level end";
    }
}

}  // namespace
}  // namespace swell::test
