/*
 * Takes and drops an exclusive lock on a file in the data folder, with the open descriptor both
 * holding the lock and marking it as held.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace swell {

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    // A second open of the same file would conflict with a lock this object still holds, so that
    // one goes first.
    Release();
#ifdef __EMSCRIPTEN__
    (void)folder;
    (void)error;
    fd_ = 0;
    return Result::Acquired;
#else
    const std::string path = folder + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A folder this process can't write: lock an existing lock file read-only.
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) return Result::ReadOnly;
    }
    if (fd < 0) {
        error = "can't open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        // Saved before close, which may overwrite errno.
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Result::InUse;
        error = "can't lock " + path + ": " + std::strerror(e);
        return Result::Failed;
    }
    // Stored only once the lock is taken, so Held stays false after each of the failed paths
    // above.
    fd_ = fd;
    return Result::Acquired;
#endif
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
#ifndef __EMSCRIPTEN__
    ::close(fd_);   // closing drops the lock
#endif
    fd_ = -1;
}

}  // namespace swell
