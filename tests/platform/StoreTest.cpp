/*
 * Runs KeyValueStore against real files in a throwaway folder. Opening a store reads its file, the
 * setters change values in memory, and Save puts them on disk; a second store on the same path
 * then shows what really got there. Damaged files are moved aside, while unreadable ones stay
 * where they are and block saving until they can be read. Some tests also change process-wide
 * state, the log sinks and environment variables, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

using namespace swell;
namespace fs = std::filesystem;

namespace {
// Owns a fresh folder and deletes it with everything inside. Declare it before any store that uses
// it, so that it is destroyed last.
struct TempDir {
    fs::path path;
    TempDir() {
        // rand is never seeded here, so its sequence repeats in every run: the process id keeps
        // test processes running at once apart, and rand separates the folders within one.
        path = fs::temp_directory_path() / ("swell-store-" + std::to_string(::getpid()) + "-" + std::to_string(rand()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string File(const char* name) const { return (path / name).string(); }
};
}  // namespace

TEST(Store, RoundTripWithDefaultsAndNegativeValues) {
    TempDir d;
    {
        KeyValueStore s(d.File("p.kv"));
        EXPECT_EQ(s.GetInt("Level", 0), 0);
        EXPECT_FALSE(s.HasKey("Level"));   // a read never inserts
        s.SetInt("Level", 4);
        s.SetInt("Coins", -12);
        ASSERT_TRUE(s.Save());
    }
    KeyValueStore s(d.File("p.kv"));
    EXPECT_EQ(s.GetInt("Level"), 4);
    EXPECT_EQ(s.GetInt("Coins"), -12);
    s.DeleteAll();
    s.Save();
    // A third store reads the file again, which shows that the deletion reached the disk and not
    // just memory.
    KeyValueStore t(d.File("p.kv"));
    EXPECT_FALSE(t.HasKey("Level"));
}

TEST(Store, SaveReplacesAtomicallyAndLeavesNoTemp) {
    TempDir d;
    KeyValueStore s(d.File("p.kv"));
    s.SetInt("Level", 1);
    s.Save();
    auto inode = fs::status(d.File("p.kv"));
    (void)inode;
    // The old file still exists while the new one is written beside it, so the two can't share an
    // inode number; a rewrite in place would keep it.
    struct stat before, after;
    ::stat(d.File("p.kv").c_str(), &before);
    s.SetInt("Level", 2);
    s.Save();
    ::stat(d.File("p.kv").c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);   // a new file renamed over the old, not rewritten
    for (const auto& e : fs::directory_iterator(d.path)) EXPECT_EQ(e.path().filename(), "p.kv") << "no temp file left";
}

TEST(Store, TempFilesOfAKilledSaveAreRemovedAtTheNextStart) {
    TempDir d;
    { std::ofstream(d.File("p.kv.tmp-4242-0-1f")) << "swell-store 1\nLevel\t9\n"; }   // cut short by a kill
    { std::ofstream(d.File("p.kv.tmp-notes")) << "gone"; }                               // any temp name of ours
    { std::ofstream(d.File("p.kvx.tmp-1")) << "kept"; }                                  // another file's
    // There is no p.kv yet, only leftovers. Names starting with "p.kv.tmp-" are cleared, and
    // p.kvx.tmp-1 falls outside that prefix.
    KeyValueStore s(d.File("p.kv"));
    s.SetInt("Level", 3);
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(fs::exists(d.File("p.kv.tmp-4242-0-1f")));
    EXPECT_FALSE(fs::exists(d.File("p.kv.tmp-notes")));
    EXPECT_TRUE(fs::exists(d.File("p.kvx.tmp-1")));
    // The 9 in the cut-short temp file must never be taken for progress.
    EXPECT_EQ(KeyValueStore(d.File("p.kv")).GetInt("Level"), 3);
}

// A save that can't be read for a while (a folder stands in its place here, which binds root
// too) is kept and never saved over; once it reads again, its progress is taken back.
TEST(Store, ASaveThatCannotBeReadIsKeptAndTakenBackOnceItReads) {
    TempDir d;
    fs::create_directory(d.File("p.kv"));
    MemoryLogSink sink;
    Log::AddSink(&sink);
    KeyValueStore s;
    EXPECT_FALSE(s.Open(d.File("p.kv")));
    EXPECT_FALSE(s.Readable());
    EXPECT_EQ(sink.Count("can't read"), 1);
    s.SetInt("Level", 1);   // play goes on from the defaults
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(fs::is_directory(d.File("p.kv"))) << "kept where it was";
    // Unreadable is not the same as corrupt, so nothing is moved aside.
    EXPECT_FALSE(fs::exists(d.File("p.kv.corrupt-1")));
    EXPECT_NE(s.SaveError().find("it is a folder"), std::string::npos) << s.SaveError();

    fs::remove(d.File("p.kv"));   // the level-40 save is back
    { std::ofstream(d.File("p.kv")) << KeyValueStore::Serialize({{"Level", 39}, {"Coins", 900}}); }
    s.SetInt("Level", 2);
    // This save succeeds by taking the file's values in, so the 2 set just before is dropped and
    // not written.
    EXPECT_TRUE(s.Save());
    Log::RemoveSink(&sink);
    EXPECT_TRUE(s.Readable());
    EXPECT_EQ(s.GetInt("Level"), 39) << "the player's real progress wins over the session from the defaults";
    EXPECT_EQ(KeyValueStore(d.File("p.kv")).GetInt("Level"), 39) << "not saved over";
    EXPECT_EQ(sink.Count("can't read"), 1) << "said once";
    s.SetInt("Level", 40);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(KeyValueStore(d.File("p.kv")).GetInt("Level"), 40) << "saves go on as usual";
}

TEST(Store, TheDataFolderIsTheUsersOwnOrNone) {
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied into strings because setenv and unsetenv may invalidate what getenv returned; from
    // here on `home` and `xdg` are only tested for null.
    const std::string keepHome = home ? home : "", keepXdg = xdg ? xdg : "";
    TempDir d;
    const std::string base = d.path.string();
    const struct {
        const char* xdg;   // null: unset
        const char* home;
        std::string expected;
    } cases[] = {
        {"XDG", "HOME", base + "/xdg/swell"},
        {nullptr, "HOME", base + "/home/.local/share/swell"},
        {"relative/xdg", "HOME", base + "/home/.local/share/swell"},   // XDG must be absolute
        {nullptr, nullptr, ""},
        {"", "", ""},
        {nullptr, "relative-home", ""},
    };
    for (const auto& c : cases) {
        // "XDG" and "HOME" in the table stand for absolute paths inside the temp folder, which a
        // constant table can't spell out. Other values are set as they are, and null removes the
        // variable.
        auto set = [&](const char* name, const char* v, const char* absolute) {
            if (!v) ::unsetenv(name);
            else ::setenv(name, std::string(v) == "XDG" || std::string(v) == "HOME" ? absolute : v, 1);
        };
        set("XDG_DATA_HOME", c.xdg, (base + "/xdg").c_str());
        set("HOME", c.home, (base + "/home").c_str());
        EXPECT_EQ(DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    // A variable that was unset is removed again, not set to an empty string. The checks above are
    // EXPECTs, which don't leave the test, so a failed case still gets here.
    if (home) ::setenv("HOME", keepHome.c_str(), 1); else ::unsetenv("HOME");
    if (xdg) ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
}

TEST(Store, CorruptFileIsKeptAsideLoggedOnceAndPlayGoesOn) {
    const char* bad[] = {"garbage", "swell-store 1\nLevel\t3\n",                  // no trailer: torn
                         "swell-store 1\nLevel\t3\nend 1 0000000000000000\n",    // bad checksum
                         "swell-store 1\nLevel\tx\nend 1 0\n", ""};
    for (const char* text : bad) {
        // Each text gets its own folder, so the file kept aside is number 1 every time.
        TempDir d;
        { std::ofstream(d.File("p.kv")) << text; }
        MemoryLogSink sink;
        Log::AddSink(&sink);
        KeyValueStore s;
        EXPECT_FALSE(s.Open(d.File("p.kv"))) << text;
        Log::RemoveSink(&sink);
        EXPECT_EQ(sink.lines.size(), 1u) << text;
        EXPECT_EQ(s.GetInt("Level", 0), 0);
        EXPECT_TRUE(fs::exists(d.File("p.kv.corrupt-1"))) << text;
        s.SetInt("Level", 1);
        // Saving works again because the bad file no longer stands at the path.
        EXPECT_TRUE(s.Save());
        KeyValueStore again(d.File("p.kv"));
        EXPECT_EQ(again.GetInt("Level"), 1);
    }
}

TEST(Store, ParseRejectsWhatSerializeNeverWrites) {
    // Both ends of the int range, where a parser that reads the digits first and negates
    // afterwards would overflow on -2147483648.
    std::map<std::string, int, std::less<>> v{{"Coins", 2147483647}, {"Level", -2147483648}};
    std::string text = KeyValueStore::Serialize(v);
    std::map<std::string, int, std::less<>> out;
    ASSERT_TRUE(KeyValueStore::Parse(text, out));
    EXPECT_EQ(out, v);
    // Tries every proper prefix, the empty one included, so a file torn at any byte is refused.
    for (size_t cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(KeyValueStore::Parse(std::string_view(text).substr(0, cut), out)) << cut;
    // Extra text after the trailer is refused as well, even though everything before it is valid.
    EXPECT_FALSE(KeyValueStore::Parse(text + "x", out));
}
