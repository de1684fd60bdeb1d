// The progress store survives SIGKILL at any moment. `swell --headless` plays on one data
// folder and is killed, again and again; every run is the restart of the one before.
// - Kills come from a timer at a random moment of the run (several run shapes: many levels at
//   the normal frame, long frames so levels and saves come fast, short frames, short runs
//   that race their own exit save), and, in about half the runs, from the preloaded kill
//   point inside one save of the store (after the temp file opened, half written, written,
//   flushed, renamed), the moments a timer almost never hits.
// - After every run: no ".corrupt-N" file, the store file (when there is one) parses, the
//   stored level did not go backwards and holds every win the run printed, the run started
//   from the stored level, and the run wrote no store error.
// The default suite runs 50 runs; the "long" label runs 1,000 (SWELL_KILL_RUNS).
// SWELL_KILL_SEED repeats a campaign.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"
#include "tests/reliability/ChildProcess.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStoreName = "progress.store";
const char* const kSteps[] = {"opened", "half-written", "written", "synced", "renamed"};

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

struct Stored {
    bool exists = false;
    bool parses = false;
    int level = 0;
};

Stored ReadStored(const fs::path& file) {
    Stored s;
    std::error_code ec;
    if (!fs::exists(file, ec)) return s;
    s.exists = true;
    std::map<std::string, int, std::less<>> values;
    s.parses = KeyValueStore::Parse(ReadText(file), values);
    if (auto it = values.find("Level"); it != values.end()) s.level = it->second;
    return s;
}

int CountAside(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".corrupt-") != std::string::npos;
    return n;
}

int CountTemp(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind(std::string(kStoreName) + ".tmp-", 0) == 0;
    return n;
}

// The number shown on the first "level N" line, or -1.
int FirstLevelShown(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) {
        int n = 0;
        if (std::sscanf(l.c_str(), "level %d", &n) == 1) return n;
    }
    return -1;
}

struct RunShape {
    const char* name;
    const char* dt;
    double maxDelayLevels;   // the timer fires within this many level times (see LevelMs)
    bool shortRun;           // 1 or 2 levels: often ends by itself, racing the exit save
};

const RunShape kShapes[] = {
    {"levels", "0.0166667", 10, false},
    {"long-frames", "0.3333", 5, false},
    {"short-frames", "0.004", 8, false},
    {"short-run", "0.0166667", 3, true},
};

// Wall-clock milliseconds per level of this build on this machine, start-up included: a
// sanitizer build or a busy machine is several times slower, and the kills must still land
// all over a run.
int LevelMs(const fs::path& scratch) {
    ChildOptions o;
    o.args = {"--headless", "--levels", "2", "--seed", "1", "--data", (scratch / "calibrate").string()};
    const auto start = std::chrono::steady_clock::now();
    RunToEnd(o);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return std::max(20, int(ms / 2));
}

struct Campaign {
    int runs = 0;
    int timerKills = 0;
    int saveKills = 0;
    std::map<std::string, int> saveKillsByStep;
    int ended = 0;           // ended by themselves
    int tempLeft = 0;        // a kill left the store's temp file behind
    int torn = 0;            // unreadable store file, or a file moved aside
    int regressions = 0;     // the stored level went down
    int lostWins = 0;        // a printed win is not in the store
    int wrongStart = 0;      // a run did not start from the stored level
    int storeErrors = 0;     // store error lines on stderr
    int crashes = 0;         // ended by another signal, a sanitizer report, or a bad status
    int firstLevel = 0, lastLevel = 0;
    int levelMs = 0;
    std::vector<std::string> failures;

    bool Clean() const { return torn + regressions + lostWins + wrongStart + storeErrors + crashes == 0; }
    std::string Summary() const {
        std::ostringstream s;
        s << "kill test: " << runs << " runs: " << timerKills << " killed at a random moment, " << saveKills
          << " killed inside a save (";
        bool first = true;
        for (const char* step : kSteps) {
            auto it = saveKillsByStep.find(step);
            s << (first ? "" : ", ") << step << " " << (it == saveKillsByStep.end() ? 0 : it->second);
            first = false;
        }
        s << "), " << ended << " ended by themselves; " << tempLeft << " temp files left by a kill; " << torn
          << " torn files, " << regressions << " regressions of the stored level, " << lostWins << " lost wins, "
          << wrongStart << " wrong starts, " << storeErrors << " store errors, " << crashes << " crashes; stored level "
          << firstLevel << " -> " << lastLevel << "; " << levelMs << " ms per level";
        return s.str();
    }
};

// `forcedStep`: every run armed at this step of its first save (the negative control).
Campaign RunKillCampaign(int runs, uint64_t seed, const fs::path& dir, const std::string& forcedStep = {}) {
    Campaign c;
    std::mt19937_64 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const fs::path store = dir / kStoreName;
    const fs::path out = dir.parent_path() / (dir.filename().string() + ".out");
    const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
    const fs::path mark = dir.parent_path() / (dir.filename().string() + ".mark");
    c.firstLevel = ReadStored(store).level;
    c.levelMs = LevelMs(dir.parent_path());

    for (int run = 0; run < runs; ++run) {
        const RunShape& shape = kShapes[uniform(0, int(std::size(kShapes)) - 1)];
        const Stored before = ReadStored(store);
        const std::string fileBefore = before.exists ? ReadText(store) : std::string("(none)");
        ChildOptions options;
        options.args = {"--headless", "--levels", shape.shortRun ? std::to_string(uniform(1, 2)) : "100000",
                        "--seed", std::to_string(rng() % 1000000), "--dt", shape.dt, "--data", dir.string()};
        options.stdoutFile = out;
        options.stderrFile = err;
        options.env = {{"LD_PRELOAD", SWELL_KILLPOINT_LIB},
                       {"ASAN_OPTIONS", std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                                            ":verify_asan_link_order=0"}};
        std::string armed;
        if (!forcedStep.empty() || uniform(0, 1)) {
            armed = forcedStep.empty() ? kSteps[uniform(0, int(std::size(kSteps)) - 1)] : forcedStep;
            options.env.push_back({"SWELL_KILL_FILE", kStoreName});
            options.env.push_back({"SWELL_KILL_SAVE", std::to_string(forcedStep.empty() ? uniform(1, 8) : 2)});
            options.env.push_back({"SWELL_KILL_STEP", armed});
            options.env.push_back({"SWELL_KILL_MARK", mark.string()});
        }
        // A kill can come before the child opened its output: nothing of an earlier run may remain.
        for (const fs::path& p : {mark, out, err}) fs::remove(p);

        Child child;
        if (!child.Start(options)) {
            c.failures.push_back("run " + std::to_string(run) + ": could not start swell");
            break;
        }
        // The negative control waits for its kill point; the campaign kills at any moment.
        const int delayMs = forcedStep.empty() ? uniform(0, int(shape.maxDelayLevels * c.levelMs)) : 40 * c.levelMs;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        ChildExit exit;
        bool done = false;
        while (!(done = child.TryWait(exit)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (!done) {
            child.Kill();
            exit = child.Wait();
        }
        ++c.runs;

        const std::string where = "run " + std::to_string(run) + " (" + shape.name + (armed.empty() ? "" : ", kill point " + armed) + ")";
        const bool atSavePoint = fs::exists(mark);
        if (atSavePoint) {
            ++c.saveKills;
            ++c.saveKillsByStep[armed];
        } else if (exit.killed && !done) {
            ++c.timerKills;
        } else if (exit.exited && exit.code == 0) {
            ++c.ended;
        } else {
            ++c.crashes;
            c.failures.push_back(where + ": ended with status " + std::to_string(exit.code) + ", signal " +
                                 std::to_string(exit.signal));
        }

        const Stored after = ReadStored(store);
        const std::vector<std::string> printed = Lines(ReadText(out));
        const std::vector<std::string> errors = Lines(ReadText(err));
        const int wins = CountContaining(printed, " win ");
        const int shown = FirstLevelShown(printed);
        auto fail = [&](int& counter, const std::string& what) {
            ++counter;
            std::string context = "\n  file before:\n" + fileBefore + "  file after:\n" +
                                  (after.exists ? ReadText(store) : std::string("(none)\n")) + "  printed:\n";
            for (size_t i = 0; i < printed.size() && i < 6; ++i) context += "    " + printed[i] + "\n";
            context += "  args:";
            for (const std::string& a : options.args) context += " " + a;
            c.failures.push_back(where + ": " + what + context);
        };
        // A kill inside a save leaves its temp file; the next start removes it.
        if (CountTemp(dir) > 0) ++c.tempLeft;
        if (CountTemp(dir) > 1) fail(c.torn, "temp files of earlier runs were not removed");
        if (CountAside(dir) > 0) fail(c.torn, "the store moved a file aside");
        if (after.exists && !after.parses) fail(c.torn, "the store file does not parse");
        if (after.level < before.level)
            fail(c.regressions, "stored level " + std::to_string(before.level) + " -> " + std::to_string(after.level));
        if (after.level < before.level + wins)
            fail(c.lostWins, std::to_string(wins) + " wins printed, stored level " + std::to_string(before.level) +
                                 " -> " + std::to_string(after.level));
        if (shown >= 0 && shown != before.level + 1)
            fail(c.wrongStart, "started at level " + std::to_string(shown) + ", stored " + std::to_string(before.level));
        for (const std::string& line : errors) {
            if (line.find("store:") != std::string::npos) fail(c.storeErrors, line);
            if (line.find("Sanitizer") != std::string::npos || line.find("runtime error") != std::string::npos)
                fail(c.crashes, line);
        }
        c.lastLevel = after.level;
        if (!c.Clean()) break;   // keep the folder as the failure left it
    }
    return c;
}

TEST(KillTest, TheStoredLevelSurvivesSigkillAtAnyMoment) {
    const int runs = EnvInt("SWELL_KILL_RUNS", 50);
    const uint64_t seed = uint64_t(EnvInt("SWELL_KILL_SEED", int(std::random_device{}() & 0x7fffffff)));
    ScratchDir dir("kill");
    const fs::path data = dir.path / "data";
    fs::create_directories(data);

    Campaign c = RunKillCampaign(runs, seed, data);
    std::cout << c.Summary() << " (SWELL_KILL_SEED=" << seed << ")\n";
    for (const std::string& f : c.failures) ADD_FAILURE() << f;
    EXPECT_EQ(c.runs, runs);
    EXPECT_TRUE(c.Clean()) << c.Summary();
    EXPECT_GT(c.timerKills, 0);
    if (runs >= 50) {
        EXPECT_GT(c.saveKills, 0);
    }

    // The restart after the last kill plays on from the stored level, without a store error.
    ChildOptions last;
    last.args = {"--headless", "--levels", "1", "--seed", "7", "--data", data.string()};
    last.stdoutFile = dir.path / "last.out";
    last.stderrFile = dir.path / "last.err";
    const ChildExit e = RunToEnd(last);
    EXPECT_TRUE(e.exited && e.code == 0) << "status " << e.code << ", signal " << e.signal;
    EXPECT_EQ(FirstLevelShown(Lines(ReadText(last.stdoutFile))), c.lastLevel + 1);
    EXPECT_EQ(CountContaining(Lines(ReadText(last.stderrFile)), "store:"), 0) << ReadText(last.stderrFile);
    EXPECT_EQ(CountAside(data), 0);
}

// The same checks against a store that writes in place: the first torn file stops the campaign.
TEST(KillTest, ACampaignAgainstAnInPlaceWriterFindsTheTornFile) {
    ScratchDir dir("kill-control");
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    Campaign c = RunKillCampaign(20, 5, data, "in-place");
    EXPECT_GT(c.torn, 0) << c.Summary();
    EXPECT_LT(c.runs, 20) << c.Summary();
}

}  // namespace
}  // namespace swell::test
