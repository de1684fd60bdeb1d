/*
 * Keeps named integers in memory and saves them as a checksummed text file. Open loads the file
 * through Read and ParseValues, the setters change the map and mark it dirty, and Save writes the
 * whole map back. A corrupt file is moved aside and replaced at the next save, while one that
 * can't be read sets unreadable_, which makes Save try reading again before it writes. The end of
 * the source finds the current game's store and creates the data folder.
 */
#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace swell {
namespace {
constexpr std::string_view kHeader = "swell-store 1";

// Writer and parser share this sum, so changing either constant makes existing files fail the
// check and count as corrupt.
uint64_t Fnv1a(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) { h ^= c; h *= 1099511628211ull; }
    return h;
}

// Accepts an optional minus and decimal digits only, and leaves out untouched on failure.
bool ParseInt(std::string_view s, long long lo, long long hi, long long& out) {
    if (s.empty() || s.size() > 20) return false;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '-') { neg = true; i = 1; if (s.size() == 1) return false; }
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        // Stops before v can overflow. For hi 2147483647 the limit is 214748365, so one more digit
        // still fits a long long, and the range check after the loop refuses what is slightly too
        // large, such as 2147483650.
        if (v > (hi + 1) / 10 + 1) return false;
        v = v * 10 + (s[i] - '0');
    }
    if (neg) v = -v;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

KeyValueStore::~KeyValueStore() {
    if (dirty_ && !path_.empty()) Save();   // the platform's own save at the end of the process
}

namespace {

// Expects the header, one key, tab and value per line, then "end", the count and the checksum.
// Values go into out as they are read, so after a false result it may hold some of them; Read
// clears it then.
template <class Map>
bool ParseValues(std::string_view text, Map& out) {
    out.clear();
    size_t pos = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) return false;
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) return false;   // every line ends with a newline
        line = text.substr(pos, nl - pos);
        pos = nl + 1;
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != kHeader) return false;
    size_t bodyStart = 0;
    long long count = 0;
    for (;;) {
        size_t lineStart = pos;
        if (!nextLine(line)) return false;
        if (line.substr(0, 4) == "end ") {
            std::string_view rest = line.substr(4);
            size_t sp = rest.find(' ');
            if (sp == std::string_view::npos) return false;
            long long n = 0;
            if (!ParseInt(rest.substr(0, sp), 0, 1 << 30, n) || n != count) return false;
            std::string_view sum = rest.substr(sp + 1);
            char buf[32];
            // The sum covers everything before the "end" line, header included, just as
            // SerializeValues computes it before adding that line.
            std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)Fnv1a(text.substr(0, lineStart)));
            if (sum != buf) return false;
            (void)bodyStart;
            // Bytes after the trailer are outside the checksum, so their presence alone makes the
            // file invalid.
            return pos == text.size();
        }
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) return false;
        long long v = 0;
        if (!ParseInt(line.substr(tab + 1), INT32_MIN, INT32_MAX, v)) return false;
        // A repeated key fails the whole parse instead of letting one value win.
        if (!out.emplace(std::string(line.substr(0, tab)), int(v)).second) return false;
        ++count;
    }
}

// A single value coins = 12 gives the header line, "coins", a tab and "12", then "end 1" and 16
// hex digits.
template <class Map>
std::string SerializeValues(const Map& values) {
    std::string s(kHeader);
    s += '\n';
    for (auto& [k, v] : values) {
        s += k;
        s += '\t';
        s += std::to_string(v);
        s += '\n';
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "end %zu %016llx\n", values.size(), (unsigned long long)Fnv1a(s));
    return s + buf;
}

}  // namespace

bool KeyValueStore::Parse(std::string_view text, std::map<std::string, int, std::less<>>& out) { return ParseValues(text, out); }
bool KeyValueStore::ParseStored(std::string_view text, Values& out) { return ParseValues(text, out); }
std::string KeyValueStore::Serialize(const std::map<std::string, int, std::less<>>& values) { return SerializeValues(values); }
std::string KeyValueStore::SerializeStored(const Values& values) { return SerializeValues(values); }

// The caller passes an empty reason, since any text in it at the end means Unreadable. The values
// are cleared at once, so a caller that still needs them must copy them first, as Save does.
KeyValueStore::ReadResult KeyValueStore::Read(std::string& reason) {
    values_.clear();
    // Never through a link; non-blocking so a pipe planted in its place cannot hang the start.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        reason = errno == ELOOP ? "it is a symbolic link, which the game does not follow" : std::strerror(errno);
        return ReadResult::Unreadable;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        reason = "it is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
    } else {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) { reason = std::strerror(errno); break; }
            if (n == 0) break;
            text.append(buf, size_t(n));
        }
    }
    ::close(fd);
    if (!reason.empty()) return ReadResult::Unreadable;
    if (ParseStored(text, values_)) return ReadResult::Loaded;
    values_.clear();
    return ReadResult::Corrupt;
}

void KeyValueStore::MoveAside() {
    // Keep the unreadable file for inspection; never overwrite an earlier one.
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        aside = path_ + ".corrupt-" + std::to_string(n);
        if (::access(aside.c_str(), F_OK) != 0) break;
    }
    if (std::rename(path_.c_str(), aside.c_str()) == 0)
        Log::Error("store: " + path_ + " is unreadable; kept as " + aside + ", starting from defaults");
    else
        Log::Error("store: " + path_ + " is unreadable and could not be moved aside (" + std::strerror(errno) +
                   "); starting from defaults");
}

// True means loaded, a first run, or an empty path, which keeps the values in memory only. After
// false the store still works, starting with no values.
bool KeyValueStore::Open(std::string path) {
    path_ = std::move(path);
    dirty_ = false;
    unreadable_.clear();
    saveError_.clear();
    if (path_.empty()) { values_.clear(); return true; }
    RemoveStaleTempFiles(path_);
    std::string reason;
    switch (Read(reason)) {
        case ReadResult::Loaded:
        case ReadResult::Missing: return true;   // a missing file is a first run
        // unreadable_ stays empty here, so the next Save writes a new file without reading again.
        case ReadResult::Corrupt: MoveAside(); return false;
        case ReadResult::Unreadable: break;
    }
    unreadable_ = reason;
    saveError_ = "can't read " + path_ + " (" + reason + ")";
    Log::Error("store: " + saveError_ + "; it is kept as it is and the game plays from the defaults without "
               "saving over it (each save tries to read it again)");
    return false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    // Tab and newline separate the fields of the file, so a key holding one could not be read
    // back.
    if (key.empty() || key.find_first_of("\t\n") != std::string_view::npos) {
        Log::Error("store: key with a tab or newline ignored");
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), value); else it->second = value;
    dirty_ = true;
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) { values_.erase(it); dirty_ = true; }
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

// Writes even when nothing is dirty. On failure dirty_ is left as it was, so the destructor tries
// once more if changes are pending.
bool KeyValueStore::Save() {
    if (path_.empty()) { dirty_ = false; return true; }
    if (!unreadable_.empty()) {
        // Try the file again before anything is written over it.
        Values session = values_;
        std::string reason;
        // Read empties values_, which is why the session's values were copied first. They come
        // back in each case except Loaded, where the file wins.
        switch (Read(reason)) {
            case ReadResult::Loaded:
                unreadable_.clear();
                saveError_.clear();
                dirty_ = false;
                Log::Warning("store: " + path_ + " can be read again; progress goes on from it (what this "
                             "session played from the defaults is dropped)");
                return true;
            case ReadResult::Unreadable:
                values_ = std::move(session);   // quiet: said once at Open
                return false;
            case ReadResult::Corrupt:
                MoveAside();
                // With the damaged file dealt with, the case continues like a missing one: the
                // session's values are restored and written below.
                [[fallthrough]];
            case ReadResult::Missing:
                values_ = std::move(session);
                unreadable_.clear();
                break;
        }
    }
    std::string error;
    if (!WriteFileAtomic(path_, SerializeStored(values_), error)) {
        // The same error on repeated saves is logged once; a different error, or a success in
        // between, lets it be logged again.
        if (saveError_ != error) Log::Error("store: saving failed: " + error);   // once per streak
        saveError_ = error;
        return false;
    }
    saveError_.clear();
    dirty_ = false;
    return true;
}

KeyValueStore& Store::Get() {
    PerGame& in = ContextState<PerGame>();
    // Without a current store, values go to the context's memory-only one, so callers need no null
    // check.
    return in.current ? *in.current : in.memoryOnly;
}

bool EnsureFolder(const std::string& path) {
    if (path.empty()) return false;
    std::string cur;
    for (size_t i = 0; i <= path.size(); ++i) {
        // Creates each leading folder in turn: "/a/b" makes "/a" and then "/a/b". The empty piece
        // before a leading slash is skipped.
        if (i == path.size() || path[i] == '/') {
            if (!cur.empty() && ::mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        if (i < path.size()) cur += path[i];
    }
    struct stat st;
    // EEXIST is also what mkdir reports for a plain file of that name, so this check decides
    // whether the path really is a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DefaultDataFolder() {
    std::string base;
    // Only absolute paths count. With XDG_DATA_HOME unset or relative and HOME "/home/me" the
    // result is "/home/me/.local/share/swell"; with neither usable it is empty.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') base = x;
    else if (const char* h = std::getenv("HOME"); h && *h == '/') base = std::string(h) + "/.local/share";
    else return {};
    std::string dir = base + "/swell";
    EnsureFolder(dir);
    return dir;
}

}  // namespace swell
