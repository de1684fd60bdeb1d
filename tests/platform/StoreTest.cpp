#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

using namespace swell;
namespace fs = std::filesystem;

namespace {
struct TempDir {
    fs::path path;
    TempDir() {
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
    struct stat before, after;
    ::stat(d.File("p.kv").c_str(), &before);
    s.SetInt("Level", 2);
    s.Save();
    ::stat(d.File("p.kv").c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);   // a new file renamed over the old, not rewritten
    EXPECT_FALSE(fs::exists(d.File("p.kv.tmp")));
}

TEST(Store, CorruptFileIsKeptAsideLoggedOnceAndPlayGoesOn) {
    const char* bad[] = {"garbage", "swell-store 1\nLevel\t3\n",                  // no trailer: torn
                         "swell-store 1\nLevel\t3\nend 1 0000000000000000\n",    // bad checksum
                         "swell-store 1\nLevel\tx\nend 1 0\n", ""};
    for (const char* text : bad) {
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
        EXPECT_TRUE(s.Save());
        KeyValueStore again(d.File("p.kv"));
        EXPECT_EQ(again.GetInt("Level"), 1);
    }
}

TEST(Store, ParseRejectsWhatSerializeNeverWrites) {
    std::map<std::string, int, std::less<>> v{{"Coins", 2147483647}, {"Level", -2147483648}};
    std::string text = KeyValueStore::Serialize(v);
    std::map<std::string, int, std::less<>> out;
    ASSERT_TRUE(KeyValueStore::Parse(text, out));
    EXPECT_EQ(out, v);
    for (size_t cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(KeyValueStore::Parse(std::string_view(text).substr(0, cut), out)) << cut;
    EXPECT_FALSE(KeyValueStore::Parse(text + "x", out));
}
