// A corrupt progress store, end to end through `swell --headless --data DIR`: the run logs one
// store error naming the file and where it was kept, keeps the unreadable bytes aside
// ("progress.store.corrupt-N", never overwriting an earlier one), plays from the defaults and
// leaves a store that loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/store/KeyValueStore.h"
#include "tests/reliability/ChildProcess.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;

// Serializes a small store whose level differs from a fresh game's, so a run shows in its first
// output line whether it read this store or fell back to the defaults.
std::string ValidStoreText(int level) {
    return KeyValueStore::Serialize({{"Coins", 120}, {"Level", level}, {"SpeedLevel", 2}});
}

struct RunOutput {
    ChildExit exit;
    std::vector<std::string> out, err;
};

// Blocks until the child process has ended and only then reads its output files. The fixed seed
// keeps runs alike, and the logs go to a folder of their own choosing so that they need not mix
// with the game's data.
RunOutput PlayOneLevel(const fs::path& data, const fs::path& logs) {
    ChildOptions o;
    o.args = {"--headless", "--levels", "1", "--seed", "3", "--data", data.string()};
    o.stdoutFile = logs / "out.txt";
    o.stderrFile = logs / "err.txt";
    RunOutput r;
    r.exit = RunToEnd(o);
    r.out = Lines(ReadText(o.stdoutFile));
    r.err = Lines(ReadText(o.stderrFile));
    return r;
}

TEST(CorruptStore, IsKeptAsideAndTheGamePlaysOnFromTheDefaults) {
    const std::string valid = ValidStoreText(6);
    // The last case skips "end " and two more characters, the count and its space, so it relies on
    // a one-digit count: the three entries of the valid text keep it so.
    const struct {
        const char* name;
        // A std::string because content may include NULs: the PNG case passes length 11, for 8
        // signature bytes and 3 NULs that a plain literal would lose.
        std::string bytes;
    } cases[] = {
        {"torn in the middle", valid.substr(0, valid.size() / 2)},
        {"a wrong checksum", [&] {
             std::string s = valid;
             s[s.find("120")] = '9';   // Coins 920: the body no longer matches its trailer
             return s;
         }()},
        {"empty", ""},
        {"not a store at all", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"a trailer with a wrong count", valid.substr(0, valid.find("end ")) + "end 7 " +
                                             valid.substr(valid.find("end ") + 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since the checks below expect the kept file to be number 1.
        ScratchDir dir("corrupt-store");
        const fs::path data = dir.path / "data";
        fs::create_directories(data);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the game starts.
        std::ofstream(data / "progress.store", std::ios::binary) << c.bytes;

        const RunOutput r = PlayOneLevel(data, dir.path);
        ASSERT_TRUE(r.exit.exited && r.exit.code == 0) << "status " << r.exit.code << ", signal " << r.exit.signal;
        ASSERT_EQ(CountContaining(r.err, "store:"), 1);
        EXPECT_EQ(CountContaining(r.err, "progress.store.corrupt-1"), 1) << "the line says where the file was kept";
        ASSERT_TRUE(fs::exists(data / "progress.store.corrupt-1"));
        EXPECT_EQ(ReadText(data / "progress.store.corrupt-1"), c.bytes) << "kept byte for byte";
        ASSERT_FALSE(r.out.empty());
        // Level 6 read from a damaged store would print as level 7, so a prefix of level 1 rules
        // out a partial read.
        EXPECT_EQ(r.out[0].rfind("level   1 ", 0), 0u) << "played from the defaults: " << r.out[0];
        std::map<std::string, int, std::less<>> values;
        EXPECT_TRUE(KeyValueStore::Parse(ReadText(data / "progress.store"), values)) << "the new store loads";
    }
}

TEST(CorruptStore, ASecondCorruptFileIsKeptBesideTheFirst) {
    ScratchDir dir("corrupt-twice");
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    std::ofstream(data / "progress.store", std::ios::binary) << "first";
    ASSERT_EQ(PlayOneLevel(data, dir.path).exit.code, 0);
    // The first run left a loadable store here, so it must be spoiled again before the second run.
    std::ofstream(data / "progress.store", std::ios::binary | std::ios::trunc) << "second";
    const RunOutput r = PlayOneLevel(data, dir.path);
    ASSERT_EQ(r.exit.code, 0);
    EXPECT_EQ(ReadText(data / "progress.store.corrupt-1"), "first");
    EXPECT_EQ(ReadText(data / "progress.store.corrupt-2"), "second");
    EXPECT_EQ(CountContaining(r.err, "progress.store.corrupt-2"), 1);
}

TEST(CorruptStore, AGoodStoreIsReadAsItIs) {
    ScratchDir dir("good-store");
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    std::ofstream(data / "progress.store", std::ios::binary) << ValidStoreText(6);
    const RunOutput r = PlayOneLevel(data, dir.path);
    ASSERT_EQ(r.exit.code, 0);
    EXPECT_EQ(CountContaining(r.err, "store:"), 0);
    ASSERT_FALSE(r.out.empty());
    // The stored level is a zero-based index, so 6 is printed as 7.
    EXPECT_EQ(r.out[0].rfind("level   7 ", 0), 0u) << r.out[0];
    EXPECT_FALSE(fs::exists(data / "progress.store.corrupt-1"));
}

}  // namespace
}  // namespace swell::test
