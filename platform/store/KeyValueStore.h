// Persistent key-value store of integers, one file per data folder.
// - File format (text): a header line "swell-store 1", one "key<TAB>value" line per key in
//   key order, and a trailer "end <count> <checksum>" (FNV-1a over the lines before it).
//   A file without a valid header, trailer or checksum is corrupt.
// - Save writes a temp file in the same folder, flushes it to disk, renames it over the
//   old file and flushes the folder: a crash at any moment leaves the old or the new file.
// - Only content that fails to parse (garbage, a torn or truncated file) is corrupt: it is
//   logged once as an error, moved aside to "<file>.corrupt-<n>" so nothing is lost, and
//   play goes on from the defaults. A missing file is a first run.
// - A file that is there but cannot be read now (permission denied, busy, a folder or a
//   symbolic link in its place; links are never followed) is not corrupt: it is logged once,
//   left where it is, and play goes on from the defaults in memory. Saves do not write over
//   it; each save first tries to read it again, and once it reads, its values are taken back
//   (the player's real progress wins over what this session did from the defaults).
// - A failed save is logged once until a save succeeds again; SaveError says why.
// - Open removes temp files a killed save left beside the file: the data folder's lock
//   (DataFolderLock) makes this process its only writer.
// Reads take a default and never insert.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/ContextValue.h"
#include "platform/core/ObjectMemory.h"

namespace swell {

class KeyValueStore {
public:
    KeyValueStore() = default;   // in memory only until Open
    explicit KeyValueStore(std::string path) { Open(std::move(path)); }
    ~KeyValueStore();

    // Loads the file at `path` (a missing file is an empty store). Returns false when the
    // file was corrupt and had to be moved aside, or cannot be read now (see Readable).
    bool Open(std::string path);
    const std::string& path() const { return path_; }
    // False while the file is there but cannot be read: saves leave it alone.
    bool Readable() const { return unreadable_.empty(); }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Returns false (and logs) when the file could not be written; values stay in memory.
    bool Save();
    bool dirty() const { return dirty_; }
    // Why the last save failed (or the file cannot be read); empty after a good save.
    const std::string& SaveError() const { return saveError_; }

    // Parsing, exposed for tests and fuzzing: false on any malformed input.
    static bool Parse(std::string_view text, std::map<std::string, int, std::less<>>& out);
    static std::string Serialize(const std::map<std::string, int, std::less<>>& values);

private:
    enum class ReadResult { Loaded, Missing, Corrupt, Unreadable };
    // Reads and parses the file into values_; `reason` says why it could not be read.
    ReadResult Read(std::string& reason);
    void MoveAside();

    // The values by key. Nodes come from the engine's object memory, so the first write of a
    // key mid-game (a first session's first level end) takes no system allocation.
    using Values = std::map<std::string, int, std::less<>, ObjectAllocator<std::pair<const std::string, int>>>;
    static bool ParseStored(std::string_view text, Values& out);
    static std::string SerializeStored(const Values& values);

    std::string path_;
    Values values_;
    bool dirty_ = false;
    std::string unreadable_;   // why the file cannot be read now; empty when it can
    std::string saveError_;
};

// The game's store: a process-wide instance set by the app (tests set their own).
class Store {
public:
    // The running game's store (kept in its engine context: a runtime built under a store
    // uses it); without one, an in-memory store of the game's own.
    static KeyValueStore& Get();
    static void Use(KeyValueStore* store) { ContextState<PerGame>().current = store; }
    static int GetInt(std::string_view key, int def = 0) { return Get().GetInt(key, def); }
    static void SetInt(std::string_view key, int v) { Get().SetInt(key, v); }
    static bool HasKey(std::string_view key) { return Get().HasKey(key); }
    static void Save() { Get().Save(); }
    static void DeleteAll() { Get().DeleteAll(); }

    struct PerGame {
        KeyValueStore* current = nullptr;   // not owned
        KeyValueStore memoryOnly;
    };
};

// The per-user data folder: $XDG_DATA_HOME/swell, else $HOME/.local/share/swell (both must
// be absolute paths; created). Empty when neither is set: there is no per-user folder, and
// the caller must not pick a shared one.
std::string DefaultDataFolder();
// Creates the folder and its parents (new ones readable by the user alone, as per-user data
// folders are); false when that fails.
bool EnsureFolder(const std::string& path);

}  // namespace swell
