/*
 * Replaces whole files by filling a sibling temp file and renaming it over the target.
 * WriteFileAtomic drives the steps: UniqueSuffix varies the temp name, WriteAll fills the file,
 * and FolderOf finds the folder that SyncFolder flushes after the rename. RemoveStaleTempFiles
 * finds leftovers by prefix alone, so TempPrefixFor and the name built in WriteFileAtomic must
 * keep the same ".tmp-" part.
 */
#include "platform/core/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace swell {

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // A slash at index 0 is kept: "/a" gives "/", while "x/y" gives "x".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Unique within the process (counter), across processes (pid) and across runs that reuse a
// pid (clock).
std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld-%u-%llx", long(::getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(ticks) & 0xffffffull);
    return buf;
}

}  // namespace

size_t WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // An error other than EINTR, or a write of zero bytes, ends the loop; the caller sees it
        // as a count below data.size().
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string TempPrefixFor(std::string_view fileName) { return std::string(fileName) + ".tmp-"; }

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error) {
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = path + ".tmp-" + UniqueSuffix();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try with a new suffix.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        // The temp name is new each time: the reason names the file it was for.
        error = "cannot write " + path + " (no temp file beside it: " + std::strerror(errno) + ")";
        return false;
    }
    bool ok = WriteAll(fd, data) == data.size() && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close comes first in the expression so that it runs even when the write failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(ok ? errno : savedErrno);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

void RemoveStaleTempFiles(const std::string& path) {
    const std::string folder = FolderOf(path);
    // Without a slash, npos + 1 wraps to 0 and the whole path is taken as the file name.
    const std::string prefix = TempPrefixFor(path.substr(path.find_last_of('/') + 1));
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir))
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) ::unlinkat(::dirfd(dir), e->d_name, 0);
    ::closedir(dir);
}

}  // namespace swell
