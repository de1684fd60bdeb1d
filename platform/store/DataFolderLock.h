// One game per data folder: an exclusive lock (flock) on "<folder>/swell.lock", held from
// Acquire until the lock object goes. A second game on the same folder is refused instead
// of writing over the first one's progress. The kernel drops the lock when the process ends,
// however it ends, so a killed game never leaves its folder locked. Where the platform has
// no file locks (the web page's storage is one tab's own), Acquire always succeeds.
#pragma once
#include <string>

namespace swell {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "swell.lock";

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Result { Acquired, InUse, ReadOnly, Failed };
    // Never waits. InUse: another process holds the folder. ReadOnly: the folder can't be
    // written and has no lock file, so no game can change it (no lock needed; its saves
    // will fail and say so). Failed: `error` says why.
    Result Acquire(const std::string& folder, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace swell
