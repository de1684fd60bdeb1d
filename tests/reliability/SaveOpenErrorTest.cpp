// What the game does with a save it finds at start, end to end through `swell --headless
// --data DIR`: only content that fails to parse is corrupt and moved aside; a save that is
// there but can't be read (permission denied, a folder, a link or a pipe in its place) is named on
// stderr, kept exactly as it was and never saved over, and the run's exit status says its
// progress was not saved; a missing save is a first run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/store/KeyValueStore.h"
#include "tests/reliability/ChildProcess.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;

const std::string kLevel40 = KeyValueStore::Serialize({{"Coins", 900}, {"Level", 39}});

// `levels` levels on `data`, its output in `logs`, bound by file permissions as a user is.
ChildOptions HeadlessRun(const fs::path& logs, const fs::path& data, int levels) {
    ChildOptions o;
    o.args = {"--headless", "--levels", std::to_string(levels), "--seed", "3", "--dt", "0.05", "--data", data.string()};
    o.stdoutFile = logs / "out.txt";
    o.stderrFile = logs / "err.txt";
    o.obeyFilePermissions = true;
    return o;
}

enum class Expect { FirstRun, MovedAside, KeptUnread };

struct Case {
    const char* name;
    void (*plant)(const fs::path& store);
    Expect expect;
    const char* reason;   // on the error line, for KeptUnread
};

const Case kCases[] = {
    {"missing", [](const fs::path&) {}, Expect::FirstRun, nullptr},
    {"permission denied",
     [](const fs::path& s) {
         std::ofstream(s, std::ios::binary) << kLevel40;
         fs::permissions(s, fs::perms::none);
     },
     Expect::KeptUnread, "Permission denied"},
    {"a folder in its place",
     [](const fs::path& s) {
         fs::create_directory(s);
         std::ofstream(s / "inside", std::ios::binary) << "kept";
     },
     Expect::KeptUnread, "it is a folder"},
    {"a symbolic link to another file",
     [](const fs::path& s) {
         std::ofstream(s.parent_path().parent_path() / "elsewhere", std::ios::binary) << kLevel40;
         fs::create_symlink(s.parent_path().parent_path() / "elsewhere", s);
     },
     Expect::KeptUnread, "symbolic link"},
    {"a pipe in its place (a start must not hang on it)", [](const fs::path& s) { ::mkfifo(s.c_str(), 0644); },
     Expect::KeptUnread, "it is not a regular file"},
    {"garbage", [](const fs::path& s) { std::ofstream(s, std::ios::binary) << "\x7f" "ELF not a save at all"; },
     Expect::MovedAside, nullptr},
    {"truncated", [](const fs::path& s) { std::ofstream(s, std::ios::binary) << kLevel40.substr(0, kLevel40.size() - 9); },
     Expect::MovedAside, nullptr},
};

TEST(SaveOpenErrors, OnlyUnparsableContentIsMovedAsideTheRestIsKeptAndNamed) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.reason && std::string(c.reason) == "Permission denied" && !FilePermissionsBind()) {
            ADD_FAILURE() << "skipped: file permissions cannot bind a child here";
            continue;
        }
        ScratchDir dir("save-open");
        const fs::path data = dir.path / "data", store = data / "progress.store";
        fs::create_directories(data);
        c.plant(store);
        std::error_code ec;
        const bool planted = fs::exists(fs::symlink_status(store, ec));
        const std::string before = planted && fs::is_regular_file(fs::symlink_status(store)) ? ReadText(store) : "";

        const ChildOptions o = HeadlessRun(dir.path, data, 1);
        const ChildExit e = RunToEnd(o);
        const auto out = Lines(ReadText(o.stdoutFile)), err = Lines(ReadText(o.stderrFile));
        ASSERT_FALSE(out.empty()) << ReadText(o.stderrFile);
        EXPECT_EQ(out[0].rfind("level   1 ", 0), 0u) << "plays from the defaults: " << out[0];
        std::map<std::string, int, std::less<>> values;

        switch (c.expect) {
            case Expect::FirstRun:
                EXPECT_TRUE(e.exited && e.code == 0) << "status " << e.code;
                EXPECT_EQ(CountContaining(err, "store:"), 0) << ReadText(o.stderrFile);
                EXPECT_TRUE(KeyValueStore::Parse(ReadText(store), values)) << "the first save was written";
                break;
            case Expect::MovedAside:
                EXPECT_TRUE(e.exited && e.code == 0) << "status " << e.code;
                EXPECT_EQ(ReadText(data / "progress.store.corrupt-1"), before) << "kept aside byte for byte";
                EXPECT_TRUE(KeyValueStore::Parse(ReadText(store), values)) << "a new save was written";
                break;
            case Expect::KeptUnread:
                EXPECT_TRUE(e.exited && e.code == 1) << "the run says its progress was not saved; status " << e.code;
                EXPECT_EQ(CountContaining(err, c.reason), 2) << "named when found and in the exit line:\n"
                                                              << ReadText(o.stderrFile);
                EXPECT_EQ(CountContaining(err, "not saved: progress"), 1) << ReadText(o.stderrFile);
                EXPECT_FALSE(fs::exists(data / "progress.store.corrupt-1")) << "not taken for corruption";
                if (fs::is_symlink(fs::symlink_status(store))) {
                    EXPECT_EQ(ReadText(dir.path / "elsewhere"), kLevel40) << "the link's target is untouched";
                } else if (fs::is_directory(store)) {
                    EXPECT_EQ(ReadText(store / "inside"), "kept");
                } else if (fs::is_fifo(store)) {
                    // still the pipe: nothing was written in its place
                } else {
                    fs::permissions(store, fs::perms::owner_read);
                    EXPECT_EQ(ReadText(store), kLevel40) << "the level-40 save is exactly as it was";
                }
                break;
        }
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// A data folder the game may not write (as a read-only disk or a full one): the levels play,
// each failed save is not repeated on stderr, and the run ends with status 1 and one line
// saying what was not saved.
TEST(FailedSaves, ARunWhoseSavesAllFailSaysOnceWhatWasNotSavedAndFails) {
    if (!FilePermissionsBind()) GTEST_SKIP() << "file permissions cannot bind a child here";
    ScratchDir dir("saves-fail");
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    const ChildOptions o = HeadlessRun(dir.path, data, 2);
    const ChildExit e = RunToEnd(o);
    fs::permissions(data, fs::perms::owner_all);
    const auto out = Lines(ReadText(o.stdoutFile)), err = Lines(ReadText(o.stderrFile));
    EXPECT_TRUE(e.exited && e.code == 1) << "status " << e.code;
    EXPECT_EQ(CountContaining(out, "level "), 2) << "the levels were played";
    EXPECT_EQ(CountContaining(err, "store: saving failed"), 1) << ReadText(o.stderrFile);
    ASSERT_EQ(CountContaining(err, "swell: not saved: "), 1) << ReadText(o.stderrFile);
    for (const std::string& line : err)
        if (line.find("swell: not saved: ") != std::string::npos) {
            EXPECT_NE(line.find("progress ("), std::string::npos) << line;
            EXPECT_NE(line.find("analytics events"), std::string::npos) << line;
        }
    EXPECT_TRUE(fs::is_empty(data)) << "nothing was written";
}

// A full disk (the preloaded kill point fails every write to a file it creates with ENOSPC
// after a few bytes): the save from before stays whole, each kind of failure is said once
// as it happens, and the run fails saying once what was not saved.
TEST(FailedSaves, AFullDiskKeepsTheOldSaveWholeAndTheRunSaysWhatWasLost) {
    ScratchDir dir("disk-full");
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    std::ofstream(data / "progress.store", std::ios::binary) << kLevel40;
    ChildOptions o = HeadlessRun(dir.path, data, 2);
    o.env = {{"LD_PRELOAD", SWELL_KILLPOINT_LIB}, {"SWELL_FULL_DISK", "1"},
             {"ASAN_OPTIONS", std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                                  ":verify_asan_link_order=0"}};
    const ChildExit e = RunToEnd(o);
    const auto out = Lines(ReadText(o.stdoutFile)), err = Lines(ReadText(o.stderrFile));
    EXPECT_TRUE(e.exited && e.code == 1) << "status " << e.code << ", signal " << e.signal;
    ASSERT_EQ(CountContaining(out, "level "), 2);
    EXPECT_EQ(out[0].rfind("level  40 ", 0), 0u) << out[0];
    EXPECT_EQ(ReadText(data / "progress.store"), kLevel40) << "the save from before is whole";
    EXPECT_EQ(CountContaining(err, "store: saving failed"), 1) << ReadText(o.stderrFile);
    EXPECT_EQ(CountContaining(err, "JsonLinesAnalytics: cannot append"), 1) << ReadText(o.stderrFile);
    EXPECT_EQ(CountContaining(err, "swell: not saved: progress"), 1) << ReadText(o.stderrFile);
    const std::string lost = err.empty() ? "" : err.back();
    EXPECT_NE(lost.find("analytics events"), std::string::npos) << lost;
    // The disk took a few bytes of each try: torn pieces, never a whole event claimed written.
    for (const std::string& line : Lines(ReadText(data / "analytics.jsonl")))
        EXPECT_LE(line.size(), 8u) << line;
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace swell::test
