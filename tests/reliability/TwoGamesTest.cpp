// Two games on one data folder, again and again: the one that starts second is refused with
// a clear line and a failing status, and never touches the folder; the one that plays keeps
// every win it printed; no temp file is left behind. Each trial starts both at once (they race
// for the folder), and in some trials the one that holds it is then killed at a random moment.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "platform/store/KeyValueStore.h"
#include "tests/reliability/ChildProcess.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;

int StoredLevel(const fs::path& store) {
    std::map<std::string, int, std::less<>> values;
    std::error_code ec;
    if (!fs::exists(store, ec)) return 0;
    EXPECT_TRUE(KeyValueStore::Parse(ReadText(store), values)) << "the store file parses";
    auto it = values.find("Level");
    return it == values.end() ? 0 : it->second;
}

TEST(TwoGames, TheSecondGameOnAFolderIsRefusedAndTheFirstLosesNoWin) {
    ScratchDir dir("two-games");
    const fs::path data = dir.path / "data", store = data / "progress.store";
    fs::create_directories(data);
    std::mt19937 rng(std::random_device{}());
    int refused = 0;
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int before = StoredLevel(store);
        const bool kill = trial % 3 == 2;
        Child games[2];
        ChildOptions options[2];
        for (int g = 0; g < 2; ++g) {
            options[g].args = {"--headless", "--levels", kill ? "1000" : "2", "--seed", std::to_string(trial * 2 + g),
                               "--dt", "0.1", "--data", data.string()};
            options[g].stdoutFile = dir.path / ("out" + std::to_string(g));
            options[g].stderrFile = dir.path / ("err" + std::to_string(g));
        }
        ASSERT_TRUE(games[0].Start(options[0]) && games[1].Start(options[1]));
        ChildExit exits[2];
        if (kill) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 400)(rng)));
            for (Child& g : games) g.Kill();
        }
        for (int g = 0; g < 2; ++g) exits[g] = games[g].Wait();

        int wins = 0, played = 0;
        for (int g = 0; g < 2; ++g) {
            const auto out = Lines(ReadText(options[g].stdoutFile)), err = Lines(ReadText(options[g].stderrFile));
            const bool wasRefused = CountContaining(err, "already running on the data folder") == 1;
            if (wasRefused) {
                ++refused;
                // In a kill trial the kill may come while the refused game is still closing
                // (slow under the sanitizers); any exit it made by itself must be a failure.
                if (!kill || exits[g].exited) {
                    EXPECT_TRUE(exits[g].exited && exits[g].code == 1) << "refused with a failing status";
                }
                EXPECT_TRUE(out.empty()) << "a refused game plays nothing";
                continue;
            }
            ++played;
            wins += CountContaining(out, " win ");
            if (!kill) {
                EXPECT_TRUE(exits[g].exited && exits[g].code == 0) << ReadText(options[g].stderrFile);
            }
            EXPECT_EQ(CountContaining(err, "store:"), 0) << ReadText(options[g].stderrFile);
        }
        // Both may play when the first was done before the second began; never side by side.
        EXPECT_GE(played, 1);
        EXPECT_GE(StoredLevel(store), before + wins) << "every printed win is in the store";
        if (!kill) {
            for (const auto& entry : fs::directory_iterator(data))
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        }
    }
    EXPECT_GT(refused, 0) << "the games never met on the folder";
}

}  // namespace
}  // namespace swell::test
