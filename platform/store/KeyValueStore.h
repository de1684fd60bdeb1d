// Persistent key-value store of integers, one file per data folder.
// - File format (text): a header line "swell-store 1", one "key<TAB>value" line per key in
//   key order, and a trailer "end <count> <checksum>" (FNV-1a over the lines before it).
//   A file without a valid header, trailer or checksum is corrupt.
// - Save writes a temp file in the same folder, flushes it to disk, renames it over the
//   old file and flushes the folder: a crash at any moment leaves the old or the new file.
// - A corrupt or unreadable file is logged once as an error, moved aside to
//   "<file>.corrupt-<n>" so nothing is lost, and play goes on from the defaults.
// Reads take a default and never insert.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace swell {

class KeyValueStore {
public:
    KeyValueStore() = default;   // in memory only until Open
    explicit KeyValueStore(std::string path) { Open(std::move(path)); }
    ~KeyValueStore();

    // Loads the file at `path` (a missing file is an empty store). Returns false when the
    // file was corrupt and had to be moved aside.
    bool Open(std::string path);
    const std::string& path() const { return path_; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Returns false (and logs) when the file could not be written; values stay in memory.
    bool Save();
    bool dirty() const { return dirty_; }

    // Parsing, exposed for tests and fuzzing: false on any malformed input.
    static bool Parse(std::string_view text, std::map<std::string, int, std::less<>>& out);
    static std::string Serialize(const std::map<std::string, int, std::less<>>& values);

private:
    std::string path_;
    std::map<std::string, int, std::less<>> values_;
    bool dirty_ = false;
};

// The game's store: a process-wide instance set by the app (tests set their own).
class Store {
public:
    static KeyValueStore& Get();
    static void Use(KeyValueStore* store) { current_ = store; }
    static int GetInt(std::string_view key, int def = 0) { return Get().GetInt(key, def); }
    static void SetInt(std::string_view key, int v) { Get().SetInt(key, v); }
    static bool HasKey(std::string_view key) { return Get().HasKey(key); }
    static void Save() { Get().Save(); }
    static void DeleteAll() { Get().DeleteAll(); }

private:
    static inline KeyValueStore* current_ = nullptr;
};

// The per-user data folder: $XDG_DATA_HOME/swell or ~/.local/share/swell (created).
std::string DefaultDataFolder();
// Creates the folder and its parents; false when that fails.
bool EnsureFolder(const std::string& path);

}  // namespace swell
