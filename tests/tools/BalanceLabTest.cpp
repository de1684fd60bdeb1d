// The balancing lab as a studio engineer uses it: the same sweep twice gives the same rows,
// shards merged give the whole run, the report is written with its charts, and the analytics
// funnel of two small device files matches a count made by hand (bad lines included).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <unistd.h>

#include "tools/balance/AnalyticsFunnel.h"
#include "tools/balance/BalanceReport.h"
#include "tools/balance/BalanceRun.h"

namespace swell::balance {
namespace {

// Binary mode keeps the bytes as written, so equal strings mean equal files. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BalanceLab : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("swell-lab-test-" + std::to_string(::getpid()));
        // A run that ended before TearDown may have left files under the same id.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Eight players: every skill, two policies of each that spend and watch differently.
    SweepDef Sweep(const std::string& csv, int shard = 0, int shards = 1, int jobs = 4) {
        SweepDef def;
        def.players = 8;
        def.levels = 2;
        def.seedStart = 40;
        def.shard = shard;
        def.shards = shards;
        def.jobs = jobs;
        // Both names must be known to FindPolicy, as its result is dereferenced at once.
        def.policies = {*FindPolicy("never"), *FindPolicy("buy+ads")};
        def.csvPath = (dir / csv).string();
        return def;
    }

    std::filesystem::path dir;
};

TEST_F(BalanceLab, TheSameSweepGivesTheSameRowsWhateverTheJobsAndShardsMergeIntoTheWholeRun) {
    SweepResult result;
    std::string error;
    // Four jobs here and one for b.csv. The files can match byte for byte only if the row order
    // does not depend on which job finishes first.
    ASSERT_TRUE(RunSweep(Sweep("a.csv", 0, 1, 4), result, error)) << error;
    EXPECT_EQ(result.players, 8);
    EXPECT_EQ(result.rows, 16u);
    ASSERT_TRUE(RunSweep(Sweep("b.csv", 0, 1, 1), result, error)) << error;
    const std::string whole = ReadAll(dir / "a.csv");
    EXPECT_EQ(whole, ReadAll(dir / "b.csv"));

    // Shard 1 is run first and also listed first in the merge, so m.csv can equal the whole run
    // only if MergeRows puts the rows in order instead of joining the files as given.
    ASSERT_TRUE(RunSweep(Sweep("s1.csv", 1, 2), result, error)) << error;
    ASSERT_TRUE(RunSweep(Sweep("s0.csv", 0, 2), result, error)) << error;
    std::vector<LevelRow> merged;
    ASSERT_TRUE(MergeRows({(dir / "s1.csv").string(), (dir / "s0.csv").string()}, (dir / "m.csv").string(), merged, error))
        << error;
    EXPECT_EQ(ReadAll(dir / "m.csv"), whole);

    // What the rows say is what the game did: every player starts at level 1 with an empty
    // purse, a win moves it on, a loss replays, skills and policies are spread over players.
    std::vector<LevelRow> rows;
    ASSERT_TRUE(ReadRows((dir / "a.csv").string(), rows, error)) << error;
    ASSERT_EQ(rows.size(), 16u);
    std::set<std::string> skills, policies;
    // A player's two rows stand next to each other, so i steps over players; the size check above
    // keeps i + 1 in range.
    for (size_t i = 0; i < rows.size(); i += 2) {
        const LevelRow& first = rows[i];
        const LevelRow& second = rows[i + 1];
        EXPECT_EQ(first.seed, second.seed);
        EXPECT_EQ(first.level, 1);
        EXPECT_EQ(second.level, first.outcome == "win" ? 2 : 1) << "seed " << first.seed;
        EXPECT_GT(first.seconds, 10) << "a level takes a race";
        skills.insert(first.skill);
        policies.insert(first.policy);
        if (first.policy == "never") {
            // This policy neither buys upgrades nor watches rewarded ads, so both sums must stay 0
            // over the player's two rows.
            EXPECT_EQ(second.speedLevel + second.jumpLevel, 0);
            EXPECT_EQ(first.rewarded + second.rewarded, 0);
        }
    }
    EXPECT_EQ(skills.size(), 4u);
    EXPECT_EQ(policies.size(), 2u);
}

TEST_F(BalanceLab, TheReportHasItsChartsAndTheAttemptsToReachALevel) {
    std::vector<LevelRow> rows;
    // Rows made by hand for three players with 12 attempts each. seed / 3 is an integer division,
    // so seeds 1 and 2 stop at level 10 and seed 3 at level 11. Each player is on level 10 at
    // attempt 10, and attempts 3, 6, 9 and 12 are losses.
    for (int seed = 1; seed <= 3; ++seed)
        for (int attempt = 1; attempt <= 12; ++attempt)
            rows.push_back({.seed = uint64_t(seed), .attempt = attempt, .level = std::min(attempt, 10 + seed / 3),
                            .policy = "buy", .skill = "average", .outcome = attempt % 3 ? "win" : "loss",
                            .seconds = 30.0f + float(attempt), .coins = 40, .purse = 40 * attempt, .speedPrice = 35,
                            .jumpPrice = 40});
    std::string error;
    ASSERT_TRUE(WriteBalanceReport(rows, dir.string(), error)) << error;
    for (const char* chart : {"winrate-policy.svg", "winrate-skill.svg", "duration.svg", "coins.svg", "purse-price.svg", "ads.svg"})
        EXPECT_NE(ReadAll(dir / chart).find("#1f77b4"), std::string::npos) << chart << " draws no series";
    const std::string md = ReadAll(dir / "report.md");
    // All three players reach level 10 at attempt 10, which gives the median and the range 10-10.
    // No row goes above level 11, and the last two columns must say so.
    EXPECT_NE(md.find("| average | 3 | median 10 (10-10), 3 reached | not reached | not reached |"), std::string::npos) << md;
    EXPECT_NE(ReadAll(dir / "report.html").find("<svg"), std::string::npos);

    // The first 12 rows are seed 1, whose level never passes 10, so asking for 11 returns 0 for
    // not reached.
    const std::vector<LevelRow> player(rows.begin(), rows.begin() + 12);
    EXPECT_EQ(AttemptsToReach(player, 1), 1);
    EXPECT_EQ(AttemptsToReach(player, 10), 10);
    EXPECT_EQ(AttemptsToReach(player, 11), 0);
}

TEST(WilsonInterval, BracketsTheRateAndNarrowsWithMoreTrials) {
    const Interval small = WilsonInterval(7, 10), large = WilsonInterval(700, 1000);
    EXPECT_NEAR(small.p, 0.7, 1e-9);
    EXPECT_LT(small.lo, 0.7);
    EXPECT_GT(small.hi, 0.7);
    EXPECT_LT(large.hi - large.lo, small.hi - small.lo);
    // With z = 1.96 the centre is (0.7 + 0.00192) / 1.00384 = 0.6992 and the half width 0.0284,
    // which gives 0.6709 to 0.7276, inside the tolerance.
    EXPECT_NEAR(large.lo, 0.671, 0.002);
    EXPECT_NEAR(large.hi, 0.727, 0.002);
    // No success in 20 trials still leaves room for a small rate: the upper bound at z = 1.96 is
    // 3.84 / 23.84, about 0.16.
    const Interval none = WilsonInterval(0, 20);
    EXPECT_EQ(none.lo, 0);
    EXPECT_GT(none.hi, 0.1);
}

TEST(AnalyticsFunnel, TwoDevicesGiveTheCountsMadeByHandAndBadLinesAreSkipped) {
    Funnel f;
    std::string error;
    const std::string fixtures = SWELL_TOOLS_FIXTURES;
    ASSERT_TRUE(ReadFunnel({fixtures + "/device-a.jsonl", fixtures + "/device-b.jsonl"}, f, error)) << error;
    EXPECT_EQ(f.devices, 2);
    EXPECT_EQ(f.sessions, 3);
    EXPECT_EQ(f.firstSessions, 2);
    // a: text, a line without a name, a level that is not a number; b: an array.
    EXPECT_EQ(f.badLines, 4);
    EXPECT_EQ(f.events, 20);
    // Asserted first, because indexing a missing level below would add an empty entry.
    ASSERT_EQ(f.levels.count(1), 1u);
    ASSERT_EQ(f.levels.count(2), 1u);
    const LevelFunnel& one = f.levels[1];
    // Three starts but two results: a start without a completion or a failure still counts as a
    // start.
    EXPECT_EQ(one.started, 3);
    EXPECT_EQ(one.completed, 1);
    EXPECT_EQ(one.failed, 1) << "b failed level 1 (stored index 0)";
    EXPECT_EQ(one.rewardedTaken, 1) << "a's five-times reward after level 1";
    EXPECT_EQ(one.stoppedHere, 1) << "b stopped at level 1";
    const LevelFunnel& two = f.levels[2];
    EXPECT_EQ(two.started, 2);
    EXPECT_EQ(two.completed, 1);
    EXPECT_EQ(two.failed, 1) << "a failed level 2 (stored index 1)";
    EXPECT_EQ(two.interstitials, 1);
    EXPECT_EQ(two.stoppedHere, 1);
    // Level 0 collects what happened before a device started a level.
    EXPECT_EQ(f.levels[0].rewardedTaken, 1) << "b's upgrade ad came before any level";
    EXPECT_EQ(f.rewardedByPlacement["get_x5"], 1);
    EXPECT_EQ(f.rewardedByPlacement["upgrade_Speed"], 1);

    const std::filesystem::path out = std::filesystem::temp_directory_path() / ("swell-funnel-" + std::to_string(::getpid()));
    ASSERT_TRUE(WriteFunnelReport(f, out.string(), error)) << error;
    EXPECT_NE(ReadAll(out / "funnel.md").find("bad lines skipped 4"), std::string::npos);
    std::filesystem::remove_all(out);
}

TEST(AnalyticsFunnel, AMissingFileIsAnErrorNamingIt) {
    Funnel f;
    std::string error;
    // A bad line is skipped and counted, but a file that cannot be opened fails the whole call.
    EXPECT_FALSE(ReadFunnel({"/nonexistent/analytics.jsonl"}, f, error));
    EXPECT_NE(error.find("/nonexistent/analytics.jsonl"), std::string::npos);
}

// The lab's proposed asset set is today's assets but for the values it tunes: any other
// difference is drift from an edit made to one set and not the other.
TEST(TunedAssets, DifferFromTheDefaultsOnlyInTheTunedLevelLengths) {
    const std::filesystem::path defaults = std::string(SWELL_SOURCE_DIR) + "/assets";
    const std::filesystem::path tuned = std::string(SWELL_SOURCE_DIR) + "/assets-tuned";
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(defaults)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const auto relative = std::filesystem::relative(entry.path(), defaults);
        ++files;
        ASSERT_TRUE(std::filesystem::exists(tuned / relative)) << relative << " is missing from assets-tuned";
        // Comes after the existence check: this file may differ, but it must be there.
        if (relative == "level_generation.json") continue;
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(tuned / relative)) << relative << " differs from assets/";
    }
    // Without this, a walk that found almost nothing would pass.
    EXPECT_GT(files, 5u);
    const std::string generation = ReadAll(tuned / "level_generation.json");
    for (const char* value : {"\"minDisLevel\": 2900", "\"maxDisLevel\": 3200", "\"addDistancePer10Level\": 190"})
        EXPECT_NE(generation.find(value), std::string::npos) << value;
}

}  // namespace
}  // namespace swell::balance
