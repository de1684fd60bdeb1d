// Kill points for the crash test, preloaded into `swell` (LD_PRELOAD). A save of the store
// takes microseconds, so a random timer almost never lands inside one; this library SIGKILLs
// the process at one chosen step of one chosen save instead:
//   SWELL_KILL_FILE=<name>  the saved file (its temp files are "<name>.tmp-*"), e.g. progress.store
//   SWELL_KILL_SAVE=<n>     the n-th save of it in this process, from 1
//   SWELL_KILL_STEP=<step>  opened | half-written | written | synced | renamed, or
//                           in-place: writes half of the save over the file itself and dies,
//                           as a store without a temp file would (to prove the test sees it)
//   SWELL_KILL_MARK=<path>  written ("<step>\n") just before the kill, so the test knows
//   SWELL_FULL_DISK=1       no kill: every write to a file the process creates fails with
//                           ENOSPC after the first few bytes, as on a full disk
// Without SWELL_KILL_FILE it only passes calls through. Single-threaded callers only.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

enum class Step { None, Opened, HalfWritten, Written, Synced, Renamed, InPlace };

struct Plan {
    bool loaded = false;
    std::string tmpPrefix;   // "<name>.tmp-": the start of a temp file's own name
    int save = 0;
    Step step = Step::None;
    std::string mark;
    int saves = 0;           // temp files created so far
    int fd = -1;             // the temp file of the armed save, while open
    std::string tmpPath;
    bool fullDisk = false;
    char created[1024] = {};   // fds opened with O_CREAT, while fullDisk: 1 fresh, 2 written to
};

Plan& P() {
    static Plan plan;
    if (!plan.loaded) {
        plan.loaded = true;
        const char* file = std::getenv("SWELL_KILL_FILE");
        const char* save = std::getenv("SWELL_KILL_SAVE");
        const char* step = std::getenv("SWELL_KILL_STEP");
        const char* mark = std::getenv("SWELL_KILL_MARK");
        const char* full = std::getenv("SWELL_FULL_DISK");
        plan.fullDisk = full && *full == '1';
        if (file && *file && save && step) {
            plan.tmpPrefix = std::string(file) + ".tmp-";
            plan.save = std::atoi(save);
            const std::string s = step;
            plan.step = s == "opened"         ? Step::Opened
                        : s == "half-written" ? Step::HalfWritten
                        : s == "written"      ? Step::Written
                        : s == "synced"       ? Step::Synced
                        : s == "renamed"      ? Step::Renamed
                        : s == "in-place"     ? Step::InPlace
                                              : Step::None;
            if (mark) plan.mark = mark;
        }
    }
    return plan;
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Whether the last part of `path` begins with `prefix`.
bool NameStartsWith(const char* path, const std::string& prefix) {
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    return strncmp(name, prefix.c_str(), prefix.size()) == 0;
}

const char* StepName(Step s) {
    switch (s) {
    case Step::Opened: return "opened";
    case Step::HalfWritten: return "half-written";
    case Step::Written: return "written";
    case Step::Synced: return "synced";
    case Step::Renamed: return "renamed";
    case Step::InPlace: return "in-place";
    case Step::None: break;
    }
    return "none";
}

[[noreturn]] void Die(Step s) {
    Plan& p = P();
    if (!p.mark.empty()) {
        static auto realOpen = Next<int (*)(const char*, int, ...)>("open");
        static auto realWrite = Next<ssize_t (*)(int, const void*, size_t)>("write");
        int fd = realOpen(p.mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            std::string line = std::string(StepName(s)) + "\n";
            realWrite(fd, line.data(), line.size());
            ::close(fd);
        }
    }
    ::raise(SIGKILL);
    ::_exit(137);   // not reached
}

void AfterOpen(const char* path, int flags, int fd) {
    Plan& p = P();
    if (p.fullDisk && fd >= 0 && fd < 1024) p.created[fd] = (flags & O_CREAT) ? 1 : 0;
    if (fd < 0 || p.step == Step::None || !(flags & O_CREAT) || !NameStartsWith(path, p.tmpPrefix)) return;
    if (++p.saves != p.save) return;
    p.fd = fd;
    p.tmpPath = path;
    if (p.step == Step::Opened) Die(Step::Opened);
}

// `ap` holds the mode when the flags create a file.
int OpenWith(int (*real)(const char*, int, ...), const char* path, int flags, va_list ap) {
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(ap, int)) : 0;
    const int fd = real(path, flags, mode);
    AfterOpen(path, flags, fd);
    return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static auto real = Next<int (*)(const char*, int, ...)>("open");
    va_list ap;
    va_start(ap, flags);
    const int fd = OpenWith(real, path, flags, ap);
    va_end(ap);
    return fd;
}

int open64(const char* path, int flags, ...) {
    static auto real = Next<int (*)(const char*, int, ...)>("open64");
    va_list ap;
    va_start(ap, flags);
    const int fd = OpenWith(real, path, flags, ap);
    va_end(ap);
    return fd;
}

ssize_t write(int fd, const void* buf, size_t n) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    Plan& p = P();
    if (p.fullDisk && fd >= 0 && fd < 1024 && p.created[fd]) {
        // The disk fills: the first few bytes of a file go through, then nothing.
        if (p.created[fd] == 1 && n > 8) {
            p.created[fd] = 2;
            return real(fd, buf, 8);
        }
        errno = ENOSPC;
        return -1;
    }
    if (fd >= 0 && fd == p.fd && p.step == Step::HalfWritten && n > 1) {
        real(fd, buf, n / 2);
        Die(Step::HalfWritten);
    }
    if (fd >= 0 && fd == p.fd && p.step == Step::InPlace && n > 1) {
        static auto realOpen = Next<int (*)(const char*, int, ...)>("open");
        const std::string target = p.tmpPath.substr(0, p.tmpPath.rfind(".tmp-"));
        int direct = realOpen(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (direct >= 0) real(direct, buf, n / 2);
        Die(Step::InPlace);
    }
    return real(fd, buf, n);
}

int fsync(int fd) {
    static auto real = Next<int (*)(int)>("fsync");
    Plan& p = P();
    if (fd >= 0 && fd == p.fd && p.step == Step::Written) Die(Step::Written);
    const int r = real(fd);
    if (fd >= 0 && fd == p.fd && p.step == Step::Synced) Die(Step::Synced);
    return r;
}

int close(int fd) {
    static auto real = Next<int (*)(int)>("close");
    Plan& p = P();
    if (fd >= 0 && fd < 1024) p.created[fd] = 0;
    if (fd >= 0 && fd == p.fd) p.fd = -1;
    return real(fd);
}

int rename(const char* from, const char* to) {
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    const int r = real(from, to);
    Plan& p = P();
    if (r == 0 && p.step == Step::Renamed && !p.tmpPath.empty() && p.tmpPath == from) Die(Step::Renamed);
    return r;
}

}  // extern "C"
